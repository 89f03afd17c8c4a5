// Find's Go to line, through Ctrl+G: where the typed place puts the caret, that
// the line comes into view, and what a cancel or a wrong entry leaves.

#include "MainWindowFixture.h"

namespace {

using GoToLineTest = MainWindowTest;

const QString kCaption = QStringLiteral("Go to line");

// Breaks stand between the lines and not after the last, so manyLines(500) has 499 breaks and 500
// lines, which is the range the prompt states.
std::string manyLines(int count)
{
    std::string text;
    for (int i = 1; i <= count; ++i)
        text += "line " + std::to_string(i) + (i < count ? "\n" : "");
    return text;
}

TEST_F(GoToLineTest, CtrlGPutsTheCaretOnTheTypedLineInView)
{
    TEditForm& document = newDocument();
    EditorModel& model = document.edit_hl->Model();
    model.SetText(manyLines(500));
    const struct {
        const char* typed;
        TextPos caret;
    } cases[] = {
        { "400", { 399, 0 } },
        { "3:4", { 2, 3 } },
        { "9999", { 499, 0 } },
        { "0", { 0, 0 } },
        { "250:99", { 249, 8 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // The answer has to be set before the key, as the prompt comes and goes within keyClick.
        dialogs.answerText(QString::fromLatin1(c.typed));
        QTest::keyClick(document.edit_hl, Qt::Key_G, Qt::ControlModifier);
        ASSERT_EQ(dialogs.shown().back(), (ShownDialog { .kind = Shown::TextInput, .text = "Line number (1 - 500), or line:column:", .caption = kCaption }));
        EXPECT_EQ(model.Caret(), c.caret);
        EXPECT_LE(model.TopLine(), c.caret.line);
        // The division drops a line cut off at the bottom, so the caret's line must be wholly
        // visible.
        const int shownLines = document.edit_hl->viewport()->height() / document.edit_hl->Cells().Height();
        EXPECT_LT(c.caret.line, model.TopLine() + shownLines);
        EXPECT_TRUE(document.edit_hl->hasFocus());
    }
    EXPECT_EQ(form->Gotoline1->text().section(u'\t', 1), "Ctrl+G");
}

TEST_F(GoToLineTest, CancelOrAWrongEntryLeavesTheCaret)
{
    TEditForm& document = newDocument();
    EditorModel& model = document.edit_hl->Model();
    model.SetText("a\nb\nc");
    // Away from the start, so that a caret wrongly reset to { 0, 0 } would show.
    model.SetCaret({ 1, 1 });
    dialogs.cancelText();
    form->Gotoline1->trigger();
    EXPECT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(model.Caret(), (TextPos { 1, 1 }));

    dialogs.answerText("two");
    form->Gotoline1->trigger();
    const std::vector<ShownDialog> complaint { { .kind = Shown::Beep }, { .kind = Shown::Message, .text = "'two' is not a line number: type a line, or line:column." } };
    // The cancelled prompt and the one answered "two" come first, so the beep and the message are
    // the third and fourth.
    ASSERT_EQ(dialogs.shown().size(), 4u);
    EXPECT_EQ(std::vector(dialogs.shown().begin() + 2, dialogs.shown().end()), complaint);
    EXPECT_EQ(model.Caret(), (TextPos { 1, 1 }));
}

TEST_F(GoToLineTest, WithoutADocumentCtrlGAsksNothing)
{
    QTest::keyClick(form.get(), Qt::Key_G, Qt::ControlModifier);
    EXPECT_FALSE(form->Gotoline1->isEnabled());
    EXPECT_TRUE(dialogs.shown().empty());
}

} // namespace
