// A document's encoding as the main window shows it and switches it: the
// Options menu's radio items, the status panel beside the line break, and the
// editor's notices in the status bar.

#include "MainWindowFixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QStatusBar>

namespace {

class EncodingCommandsTest : public MainWindowTest {
protected:
    TEditForm& open(const QString& name, const QByteArray& bytes)
    {
        form->OpenFiles({ writeFile(name, bytes) }, TMainForm::kAllFormats);
        return *form->ActiveDocument();
    }

    // The encoding item checked when the Options menu opens, or none.
    QString checkedEncoding()
    {
        form->Windows1Click();
        for (const QAction* item : form->Encoding1->actions())
            if (item->isChecked())
                return shownCaption(item->text());
        return {};
    }

    static QString encodingPanel(const TEditForm& document) { return document.Panels[4]->text(); }
};

TEST_F(EncodingCommandsTest, ThePanelAndTheItemsShowTheEncodingAndLineBreakOfTheActiveDocument)
{
    const struct {
        const char* name;
        QByteArray bytes;
        const char* encoding;
        const char* panel;
    } files[] = {
        { "ascii.html", "plain\r\ntext\r\n", "UTF-8", "UTF-8 \u00B7 CR LF" },
        { "utf8.html", "caf\xC3\xA9\n", "UTF-8", "UTF-8 \u00B7 LF" },
        { "bom.html", "\xEF\xBB\xBFx\ry\r", "UTF-8", "UTF-8 \u00B7 CR" },
        { "latin.html", "caf\xE9\r\n", "Windows-1252", "Windows-1252 \u00B7 CR LF" },
        { "cut.html", "caf\xC3\n", "Windows-1252", "Windows-1252 \u00B7 LF" },
    };
    std::vector<TEditForm*> documents;
    for (const auto& file : files) {
        documents.push_back(&open(file.name, file.bytes));
        EXPECT_EQ(encodingPanel(*documents.back()), QString::fromUtf8(file.panel)) << file.name;
    }
    // Switching back and forth, so that a check left from the document before would show.
    for (const std::size_t i : { 3, 0, 4, 1, 3, 2 }) {
        form->Area().setActiveSubWindow(documents[i]);
        EXPECT_EQ(checkedEncoding(), QString::fromLatin1(files[i].encoding)) << files[i].name;
        EXPECT_EQ(encodingPanel(*documents[i]), QString::fromUtf8(files[i].panel)) << files[i].name;
    }
}

TEST_F(EncodingCommandsTest, ANewDocumentIsUtf8WithThePlatformsLineBreak)
{
    open("latin.html", "caf\xE9\r\n");
    TEditForm& fresh = newDocument();
    EXPECT_EQ(checkedEncoding(), "UTF-8");
    EXPECT_EQ(encodingPanel(fresh), QString::fromUtf8("UTF-8 \u00B7 LF"));
}

TEST_F(EncodingCommandsTest, WithoutADocumentTheEncodingItemsAreOffAndNoneIsChecked)
{
    TEditForm& document = newDocument();
    EXPECT_EQ(checkedEncoding(), "UTF-8");
    EXPECT_TRUE(form->Encoding1->isEnabled());
    document.close();
    settle();
    EXPECT_EQ(checkedEncoding(), "");
    EXPECT_FALSE(form->Encoding1->isEnabled());
}

// The same bytes are read the other way: nothing is converted, and the switch
// is neither an edit nor a step to undo, in the active document alone.
TEST_F(EncodingCommandsTest, ChoosingTheOtherEncodingRereadsTheBytesAndKeepsTheUndoHistory)
{
    TEditForm& other = open("other.html", "caf\xC3\xA9\n");
    TEditForm& document = open("page.html", "caf\xC3\xA9\n");
    EditorModel& model = document.edit_hl->Model();
    type(document, "x");
    model.SetDirtyFlag(false);
    const std::string bytes = textOf(document);
    ASSERT_EQ(bytes, "xcaf\xC3\xA9");

    form->win1252_enc->trigger();
    EXPECT_EQ(model.EncodingNow(), Encoding::Windows1252);
    EXPECT_EQ(textOf(document), bytes);
    EXPECT_FALSE(model.DirtyFlag());
    EXPECT_TRUE(model.UndoAvailable());
    EXPECT_EQ(encodingPanel(document), QString::fromUtf8("Windows-1252 \u00B7 LF"));
    EXPECT_EQ(checkedEncoding(), "Windows-1252");
    EXPECT_EQ(other.edit_hl->Model().EncodingNow(), Encoding::Utf8);

    // Choosing the checked item again changes nothing and leaves it checked.
    form->win1252_enc->trigger();
    EXPECT_EQ(checkedEncoding(), "Windows-1252");

    form->Undo1Click();
    EXPECT_EQ(textOf(document), "caf\xC3\xA9");
    EXPECT_EQ(model.EncodingNow(), Encoding::Windows1252);

    form->utf8_enc->trigger();
    EXPECT_EQ(model.EncodingNow(), Encoding::Utf8);
    EXPECT_EQ(encodingPanel(document), QString::fromUtf8("UTF-8 \u00B7 LF"));
    EXPECT_EQ(textOf(document), "caf\xC3\xA9");
    EXPECT_TRUE(model.RedoAvailable());
}

TEST_F(EncodingCommandsTest, TheEditorsNoticeShowsInItsDocumentsStatusBar)
{
    TEditForm& first = newDocument();
    TEditForm& second = newDocument();
    const QString notice = QStringLiteral("Cannot paste: no Windows-1252 byte for \u03A9");
    ASSERT_TRUE(second.edit_hl->OnNotice);
    second.edit_hl->OnNotice(notice);
    EXPECT_EQ(second.StatusBar->currentMessage(), notice);
    EXPECT_EQ(first.StatusBar->currentMessage(), "");
}

// A paste the document's encoding cannot write changes nothing, beeps, and
// names the character in the status bar rather than in a box.
TEST_F(EncodingCommandsTest, ARefusedPasteIsToldInTheStatusBar)
{
    TEditForm& document = open("latin.html", "caf\xE9");
    QGuiApplication::clipboard()->setText(QStringLiteral("\u03A9"));
    form->Paste1Click();
    EXPECT_EQ(textOf(document), "caf\xE9");
    EXPECT_TRUE(document.StatusBar->currentMessage().contains(QStringLiteral("\u03A9")))
        << document.StatusBar->currentMessage().toStdString();
    const std::vector<ShownDialog> shown = newlyShown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, Shown::Beep);
}

} // namespace
