// Closing modified documents, one at a time and with the main window: what
// each answer to "Save?" does, and that nothing the user asked to keep is lost.

#include "MainWindowFixture.h"

namespace {

using CloseQueryTest = MainWindowTest;

// Gives the full text of the close question for a document's caption. The tests compare whole
// dialogs, so the wording must match the application's message letter for letter. For a document
// with a file the caption is its path, so callers pass that.
QString question(const QString& caption) { return QStringLiteral("Document \"%1\" has be changed! Save?").arg(caption); }

TEST_F(CloseQueryTest, CancelStopsTheShutDown)
{
    type(newDocument(), "keep");
    // Answers are queued before the call that asks, since the question is asked and answered
    // inside close().
    dialogs.answerConfirm(ConfirmAnswer::Cancel);
    EXPECT_FALSE(form->close());
    settle();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->Documents().size(), 1u);
    // A shutdown that goes through writes the settings file, as the tests below check, so its
    // absence shows that the cancelled one stopped before that step.
    EXPECT_FALSE(QFile::exists(settingsFile()));
}

// Ctrl+Q asks what closing the window asks, and closes it on the answers, not
// keeping the changes for the next start as Exit does.
TEST_F(CloseQueryTest, CtrlQAsksAsClosingTheWindowDoes)
{
    TEditForm& document = newDocument();
    type(document, "x");
    dialogs.answerConfirm(ConfirmAnswer::Cancel);
    QTest::keyClick(document.edit_hl, Qt::Key_Q, Qt::ControlModifier);
    settle();
    EXPECT_TRUE(form->isVisible());
    // An ASSERT, because the next line reads through `document`, a reference that is good only
    // while its window lives.
    ASSERT_EQ(form->Documents().size(), 1u);
    EXPECT_EQ(textOf(document), "x");

    dialogs.answerConfirm(ConfirmAnswer::No);
    QTest::keyClick(document.edit_hl, Qt::Key_Q, Qt::ControlModifier);
    settle();
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(form->Documents().empty());
    const ShownDialog asked { .kind = Shown::Confirm, .text = question("Untitled") };
    // The list covers both key presses: one question answered with Cancel, one with No. A second
    // question on either press would make it longer.
    EXPECT_EQ(dialogs.shown(), (std::vector { asked, asked }));
    EXPECT_TRUE(QFile::exists(settingsFile()));
}

// The untitled document is created first and kept.html second. The queued answers are used up in
// that order, so No falls to "dropped" and Yes to "saved"; asking in the other order would leave
// the file as it was and fail the byte check.
TEST_F(CloseQueryTest, ShutDownAsksInCreationOrderAndSavesOnYes)
{
    TEditForm& untitled = newDocument();
    type(untitled, "dropped");
    const QString path = writeFile("kept.html", "<p>");
    form->OpenFiles({ path }, 1);
    TEditForm& opened = *form->ActiveDocument();
    // Moves the caret behind the "<p>" that was loaded, so that the typed word is appended and the
    // file ends up as "<p>saved".
    QTest::keyClick(opened.edit_hl, Qt::Key_End);
    type(opened, "saved");

    dialogs.answerConfirm(ConfirmAnswer::No);
    dialogs.answerConfirm(ConfirmAnswer::Yes);
    EXPECT_TRUE(form->close());
    settle();

    // The size is asserted first because the next two lines index into the list.
    ASSERT_EQ(dialogs.shown().size(), 2u);
    EXPECT_EQ(dialogs.shown()[0], (ShownDialog { .kind = Shown::Confirm, .text = question("Untitled") }));
    EXPECT_EQ(dialogs.shown()[1], (ShownDialog { .kind = Shown::Confirm, .text = question(path) }));
    EXPECT_EQ(readBytes(path), "<p>saved"); // no final break, as the file had none
    EXPECT_TRUE(form->Documents().empty());
    EXPECT_TRUE(QFile::exists(settingsFile()));
}

TEST_F(CloseQueryTest, YesWithACancelledSaveDialogKeepsTheWindow)
{
    const struct {
        const char* name;
        // A plain function pointer: the lambdas capture nothing and get the form as an argument.
        void (*close)(TMainForm&);
    } ways[] = {
        { "the document's Close", [](TMainForm& form) { form.Close1Click(); } },
        { "the main window's close", [](TMainForm& form) { form.close(); } },
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        type(newDocument(), "x");
        // Two answers for one close: Yes to the question, then a cancelled file dialog, which
        // comes up because an untitled document has no path to save to.
        dialogs.answerConfirm(ConfirmAnswer::Yes);
        dialogs.cancelFiles();
        way.close(*form);
        settle();
        EXPECT_TRUE(form->isVisible());
        ASSERT_EQ(form->Documents().size(), 1u);
        TEditForm& document = *form->Documents()[0];
        EXPECT_EQ(document.Caption(), "Untitled");
        EXPECT_EQ(document.Panels[1]->text(), "Modified");
        EXPECT_FALSE(QFile::exists(settingsFile()));

        // Both rounds share one main window. Clearing the flag lets the document close without a
        // question, so the next round starts with no document and its count of one holds.
        document.edit_hl->Model().SetDirtyFlag(false);
        document.close();
        settle();
    }
}

TEST_F(CloseQueryTest, YesWithAFailedWriteShowsTheErrorAndKeepsTheWindowModified)
{
    TEditForm& document = newDocument();
    type(document, "x");
    // Nothing creates this folder, so the write fails only after the dialog has been answered with
    // a valid-looking name.
    const QString path = pathOf("no such folder/page.html");
    dialogs.answerConfirm(ConfirmAnswer::Yes);
    dialogs.answerFiles({ path }, 1);
    form->Close1Click();
    settle();

    // The close question, the save dialog and the error, in this order.
    ASSERT_EQ(dialogs.shown().size(), 3u);
    EXPECT_EQ(dialogs.shown()[1].kind, Shown::Save);
    EXPECT_EQ(dialogs.shown()[2].kind, Shown::Error);
    EXPECT_TRUE(dialogs.shown()[2].text.startsWith("Cannot create file " + path)) << dialogs.shown()[2].text.toStdString();
    ASSERT_EQ(form->Documents().size(), 1u);
    // The caption is still the old one: a path that could not be written is not taken over as the
    // document's file.
    EXPECT_EQ(document.Caption(), "Untitled");
    EXPECT_EQ(document.Panels[1]->text(), "Modified");
}

// A save that fails, from the menu or from the close question, leaves the
// model modified, so that closing asks again and the edits can still be kept.
TEST_F(CloseQueryTest, AfterAFailedSaveTheModelStaysModifiedAndClosingAsksAgain)
{
    const struct {
        const char* name;
        // The dialogs are passed too, because the second way has to queue its Yes before it closes
        // the document.
        void (*save)(TMainForm&, ScriptedDialogs&);
    } ways[] = {
        { "Save", [](TMainForm& form, ScriptedDialogs&) { form.Save1Click(); } },
        { "Yes to the close question", [](TMainForm& form, ScriptedDialogs& dialogs) {
             dialogs.answerConfirm(ConfirmAnswer::Yes);
             form.Close1Click();
         } },
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        // Written anew in each round, folder included, because the round before removed the whole
        // folder.
        const QString path = writeFile("gone/page.html", "page");
        form->OpenFiles({ path }, 1);
        TEditForm& document = *form->ActiveDocument();
        type(document, "x");
        ASSERT_TRUE(QDir(pathOf("gone")).removeRecursively()); // the folder goes: the write fails
        way.save(*form, dialogs);
        settle();
        // The number of dialogs before the error differs between the two ways, as only the second
        // asks a question first, so the last one is looked at.
        ASSERT_EQ(dialogs.shown().back().kind, Shown::Error);
        EXPECT_TRUE(dialogs.shown().back().text.startsWith("Cannot create file " + path));
        ASSERT_EQ(form->Documents().size(), 1u);
        EXPECT_TRUE(document.edit_hl->Model().DirtyFlag());

        // The No lets the window close after all. That the question comes up is the point: it is
        // asked only while the model still counts as modified.
        dialogs.answerConfirm(ConfirmAnswer::No);
        EXPECT_TRUE(form->close());
        settle();
        EXPECT_EQ(dialogs.shown().back(), (ShownDialog { .kind = Shown::Confirm, .text = question(path) }));
        EXPECT_TRUE(form->Documents().empty());
        // This round closed the main window, so the next one needs a new one to open its file in.
        createForm();
    }
}

// No answer is queued, and the empty list of dialogs shows that none was needed.
TEST_F(CloseQueryTest, AnUnmodifiedDocumentClosesWithoutAQuestion)
{
    newDocument();
    form->Close1Click();
    settle();
    EXPECT_TRUE(form->Documents().empty());
    EXPECT_TRUE(dialogs.shown().empty());
}

// With the first document active, the stacking order (active last) differs
// from the window list's; the questions follow the list.
TEST_F(CloseQueryTest, ShutDownAsksInListOrderAlsoWithTheFirstDocumentActive)
{
    for (const char* caption : { "first", "second", "third" }) {
        TEditForm& document = newDocument();
        // Different captions make the three questions distinguishable, so that their order can be
        // checked.
        document.SetCaption(caption);
        type(document, "x");
    }
    // Raises the first document, which makes the stacking order second, third, first, while the
    // window list stays first, second, third.
    form->Area().setActiveSubWindow(form->Documents()[0]);
    // Guards the premise: were the two orders equal, the test would pass whichever of them the
    // questions followed.
    ASSERT_EQ(form->Area().subWindowList(QMdiArea::StackingOrder).back(), form->Documents()[0]);
    // One No for each document, as each of them is modified and asks for itself.
    for (int i = 0; i < 3; ++i)
        dialogs.answerConfirm(ConfirmAnswer::No);
    EXPECT_TRUE(form->close());
    settle();

    std::vector<ShownDialog> expected;
    for (const char* caption : { "first", "second", "third" })
        expected.push_back({ .kind = Shown::Confirm, .text = question(caption) });
    EXPECT_EQ(dialogs.shown(), expected);
}

} // namespace
