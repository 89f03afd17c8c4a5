// The Qt dialog service's boxes and file dialogs, set up and looked at unshown:
// no test waits on a modal dialog.

#include "QtDialogs.h"
#include "FileFilters.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Checks that requests to the dialog service become the right Qt dialogs, and that Qt's results
// turn back into the service's own answers. Message boxes come from makeMessageBox and are either
// compared with the table below or clicked and closed, so that their result can be read. File
// dialogs are filled by setUpOpenDialog or setUpSaveDialog and read back by chosenFiles, which
// takes the request along with the Qt dialog. The owner given to setDialogOwner outlives the call,
// so the test that sets it also clears it.
struct BoxCase {
    BoxKind kind;
    const char* caption;
    QMessageBox::Icon icon;
    QMessageBox::StandardButtons buttons;
};

// clang-format off
const BoxCase kBoxCases[] = {
    {BoxKind::Message, "Tintpad", QMessageBox::Information, QMessageBox::Ok},
    {BoxKind::Confirm, "Confirm", QMessageBox::Question, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel},
    {BoxKind::Error, "Tintpad", QMessageBox::Critical, QMessageBox::Ok},
    {BoxKind::Question, "Confirm", QMessageBox::Question, QMessageBox::Yes | QMessageBox::No},
};
// clang-format on

TEST(QtDialogs, BoxesHaveTheirCaptionIconAndButtonsAndShowTextAsItStands)
{
    // The tags stand for a file name that looks like markup: shown as rich text they would vanish
    // and turn the x bold, so the format must be plain text.
    const QString text = QStringLiteral("Cannot open file <b>x</b>.html");
    for (const BoxCase& c : kBoxCases) {
        const auto box = makeMessageBox(c.kind, text, nullptr);
        EXPECT_EQ(box->windowTitle(), QString::fromUtf8(c.caption)) << c.caption;
        EXPECT_EQ(box->icon(), c.icon) << c.caption;
        EXPECT_EQ(box->standardButtons(), c.buttons) << c.caption;
        EXPECT_EQ(box->text(), text);
        EXPECT_EQ(box->textFormat(), Qt::PlainText);
    }
}

TEST(QtDialogs, ConfirmationAnswersByButtonAndClosingCancels)
{
    // clang-format off
    const struct {
        QMessageBox::StandardButton button;
        ConfirmAnswer answer;
    } cases[] = {
        {QMessageBox::Yes, ConfirmAnswer::Yes},
        {QMessageBox::No, ConfirmAnswer::No},
        {QMessageBox::Cancel, ConfirmAnswer::Cancel},
    };
    // clang-format on
    for (const auto& c : cases) {
        const auto box = makeMessageBox(BoxKind::Confirm, QStringLiteral("Save changes?"), nullptr);
        // Unlike exec(), show() returns at once, which leaves the test free to click the button
        // itself; the click ends the box and sets its result.
        box->show();
        box->button(c.button)->click();
        EXPECT_EQ(confirmAnswer(box->result()), c.answer) << box->button(c.button)->text().toStdString();
    }
    const auto closed = makeMessageBox(BoxKind::Confirm, QStringLiteral("Save changes?"), nullptr);
    closed->show();
    closed->close();
    EXPECT_EQ(confirmAnswer(closed->result()), ConfirmAnswer::Cancel);
}

TEST(QtDialogs, ClosingAYesOrNoQuestionAnswersNo)
{
    // There is no Cancel button to stand for closing here, so the result has to be one of the two
    // answers, and No is the one that overwrites nothing.
    const auto closed = makeMessageBox(BoxKind::Question, QStringLiteral("Overwrite it?"), nullptr);
    closed->show();
    closed->close();
    EXPECT_EQ(closed->result(), QMessageBox::No);
}

// A box belongs to the window it concerns: the active one, or the program's
// main window while none is active (at start-up, between dialogs).
TEST(QtDialogs, ABoxIsShownOverTheActiveWindowElseOverTheOwner)
{
    QWidget owner;
    setDialogOwner(&owner);
    {
        // Activating a window and then destroying it leaves the program with no active window, the
        // state asserted after this block. Activation arrives through the event loop, so it is
        // waited for.
        QWidget gone;
        gone.show();
        gone.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&gone));
    }
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
    EXPECT_EQ(boxParent(), &owner);
    EXPECT_EQ(makeMessageBox(BoxKind::Error, QStringLiteral("Cannot open file x"), boxParent())->parentWidget(), &owner);

    QWidget active;
    active.show();
    active.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&active));
    EXPECT_EQ(boxParent(), &active);
    // The owner is a local of this test, so its address is taken back before it is destroyed.
    setDialogOwner(nullptr);
}

// Names and patterns alternate between the bars, and filters count from 1: HTML is 1, Java 2, All
// files 3.
const QString kFilter = QStringLiteral("HTML|*.html;*.htm|Java|*.java|All files|*.*");

TEST(QtDialogs, OpenDialogPresetsFilterAndFileAndGivesBackTheChoice)
{
    QTemporaryDir folder;
    TOpenDialog dialog;
    dialog.Filter = kFilter;
    dialog.FilterIndex = 2;
    // Nothing creates this file: a preset name has to come back from chosenFiles whether or not it
    // is on the disk.
    dialog.FileName = folder.filePath(QStringLiteral("Main.java"));
    dialog.AllowMultiSelect = true;

    QFileDialog qtDialog;
    setUpOpenDialog(qtDialog, dialog);
    // Semicolons between patterns become spaces, and *.* becomes *, since as a wildcard *.* would
    // miss names without a dot.
    EXPECT_EQ(qtDialog.nameFilters(), QStringList({ "HTML (*.html *.htm)", "Java (*.java)", "All files (*)" }));
    EXPECT_EQ(filterIndexOf(kFilter, qtDialog.selectedNameFilter()), 2);
    EXPECT_EQ(qtDialog.acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_EQ(qtDialog.fileMode(), QFileDialog::ExistingFiles);
    EXPECT_TRUE(qtDialog.isSizeGripEnabled());
    EXPECT_EQ(chosenFiles(qtDialog, dialog).files, QStringList { dialog.FileName });

    // The index must follow the filter now selected in the Qt dialog, not the 2 preset in the
    // request.
    qtDialog.selectNameFilter(QStringLiteral("All files (*)"));
    EXPECT_EQ(chosenFiles(qtDialog, dialog).filterIndex, 3);
}

TEST(QtDialogs, SaveDialogAddsTheDefaultExtensionAndAsksBeforeOverwritingOnlyWhenTold)
{
    QTemporaryDir folder;
    TSaveDialog dialog;
    dialog.Filter = kFilter;
    dialog.DefaultExt = QStringLiteral("html");
    for (const bool prompt : { false, true }) {
        dialog.OverwritePrompt = prompt;
        QFileDialog qtDialog;
        setUpSaveDialog(qtDialog, dialog);
        EXPECT_EQ(qtDialog.acceptMode(), QFileDialog::AcceptSave);
        // The two flags have opposite senses: OverwritePrompt false must set DontConfirmOverwrite,
        // and true must leave it unset.
        EXPECT_EQ(qtDialog.testOption(QFileDialog::DontConfirmOverwrite), !prompt);

        // A name without an extension gets the default one, index becoming index.html, while
        // notes.txt keeps its own.
        qtDialog.selectFile(folder.filePath(QStringLiteral("index")));
        EXPECT_EQ(chosenFiles(qtDialog, dialog).files, QStringList { folder.filePath(QStringLiteral("index.html")) });
        qtDialog.selectFile(folder.filePath(QStringLiteral("notes.txt")));
        EXPECT_EQ(chosenFiles(qtDialog, dialog).files, QStringList { folder.filePath(QStringLiteral("notes.txt")) });
    }
}

} // namespace
