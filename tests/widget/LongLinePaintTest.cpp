// Painting a long line costs what is seen: the scan stops past the view, and a
// long line's tokens are kept while it stays unchanged, so that a caret blink
// or a sideways scroll does not scan it again. What is drawn is the same as
// from a fresh scan, and the columns of places in long lines are exact.

#include "CustomEditor.h"
#include "JavaSyn.h"
#include "LineColumns.h"

#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Words and single other characters, one attribute for words; counts the lines
// begun and the tokens asked for.
class CountingHighlighter final : public TCustomHighlighter {
public:
    CountingHighlighter()
    {
        word_ = RegisterAttribute(std::make_unique<THighlightAttributes>("Word"));
        InstallChangeHandler();
    }

    THighlightAttributes& Word() { return *word_; }
    int begun = 0;
    int tokens = 0;

    std::string LanguageName() const override { return "Counting"; }
    bool AtLineEnd() const override { return line_[start_] == '\0'; }
    std::uintptr_t GetRangeState() const override { return 0; }
    std::string TokenText() const override { return { line_ + start_, line_ + pos_ }; }
    THighlightAttributes* TokenAttributes() const override { return AtLineEnd() ? nullptr : isWord(line_[start_]) ? word_
                                                                                                                  : nullptr; }
    int TokenKind() const override { return AtLineEnd() ? 0 : isWord(line_[start_]) ? 1
                                                                                    : 2; }
    int TokenStart() const override { return start_; }
    int TokenLength() const override { return pos_ - start_; }
    std::string_view TokenKindName(int kind) const override { return kind == 1 ? "Word" : "Other"; }
    void BeginLine(const char* text, int) override
    {
        ++begun;
        line_ = text;
        pos_ = 0;
        NextToken();
    }
    void NextToken() override
    {
        ++tokens;
        start_ = pos_;
        if (line_[pos_] == '\0')
            return;
        if (!isWord(line_[pos_++]))
            return;
        while (isWord(line_[pos_]))
            ++pos_;
    }
    void SetRangeState(std::uintptr_t) override { }
    void ResetRangeState() override { }

private:
    static bool isWord(char c) { return c >= 'a' && c <= 'z'; }

    THighlightAttributes* word_;
    const char* line_ = "";
    int start_ = 0;
    int pos_ = 0;
};

// Shown, so that its viewport has its final size and its scroll bars their range;
// without a caret, which blinks, and in the same colours whichever window is active.
void show(TCustomEditor& editor)
{
    editor.setFocusPolicy(Qt::NoFocus);
    QPalette palette = editor.palette();
    for (int role = 0; role < QPalette::NColorRoles; ++role)
        palette.setColor(QPalette::Inactive, QPalette::ColorRole(role), palette.color(QPalette::Active, QPalette::ColorRole(role)));
    editor.setPalette(palette);
    editor.resize(400, 120);
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    QApplication::processEvents();
}

// After the scroll bars came or went.
QImage render(TCustomEditor& editor)
{
    QApplication::processEvents();
    QImage image(editor.viewport()->size(), QImage::Format_RGB32);
    image.fill(Qt::black);
    editor.viewport()->render(&image);
    return image;
}

// QImage's == would compare the unused alpha bytes too.
int differingPixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return a.width() * a.height();
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            count += a.pixel(x, y) != b.pixel(x, y);
    return count;
}

// Longer than a long line's threshold; words, blanks, tabs, keywords and
// comments, so that the view crosses many tokens wherever it stands.
std::string longJava(std::size_t size)
{
    std::string text;
    while (text.size() < size)
        text += "int\tx = 1; /* note */ String s = \"q\"; for (;;) { return; } ";
    return text;
}

class LongLinePaint : public testing::Test {
protected:
    LongLinePaint()
    {
        java.KeyAttri().SetForeground(0x00FF0000);
        java.KeyAttri().SetStyle({ fsBold });
        java.CommentAttri().SetBackground(0x0000FFFF);
        used.Model().SetHighLighter(&java);
        show(used);
    }

    // What a fresh editor draws for the used editor's text and view.
    QImage freshRendering()
    {
        TCustomEditor fresh;
        fresh.Model().SetHighLighter(&java);
        show(fresh);
        fresh.Model().SetText(used.Model().Text());
        fresh.Model().SetCaret(used.Model().Caret());
        QApplication::processEvents();
        fresh.horizontalScrollBar()->setValue(static_cast<int>(used.LeftColumn()));
        EXPECT_EQ(fresh.LeftColumn(), used.LeftColumn());
        return render(fresh);
    }

    TJavaSyn java;
    TCustomEditor used;
};

TEST_F(LongLinePaint, DrawsWhatAFreshScanDrawsAfterEditsScrollsAndAttributeChanges)
{
    used.Model().SetText(longJava(3 * ScreenTokens::kLongLine) + "\nint y;");
    used.Model().SetCaret({ 0, 0 });
    const struct Step {
        const char* what;
        std::function<void()> apply;
    } steps[] = {
        { "at the end", [&] { used.Model().ExecuteCommand(TEditorCommand::ecLineEnd); } },
        { "typed at the end", [&] { used.Model().TypeChar('/'); used.Model().TypeChar('*'); } },
        { "scrolled left by a screen", [&] { used.horizontalScrollBar()->setValue(static_cast<int>(used.LeftColumn() - 40)); } },
        { "scrolled far left", [&] { used.horizontalScrollBar()->setValue(static_cast<int>(used.LeftColumn() - ScreenTokens::kBand - 100)); } },
        { "typed a tab near the start", [&] { used.Model().SetCaret({ 0, 2 }); used.Model().TypeChar('\t'); used.horizontalScrollBar()->setValue(3 * ScreenTokens::kLongLine / 2); } },
        { "comment attribute changed", [&] { java.CommentAttri().SetBackground(0x0000FF00); } },
        { "undone", [&] { used.Model().UndoOne(); used.horizontalScrollBar()->setValue(3 * ScreenTokens::kLongLine / 2); } },
        { "opened a comment above the view", [&] { used.Model().SetCaret({ 0, 5 }); used.Model().TypeChar('/'); used.Model().TypeChar('*'); used.horizontalScrollBar()->setValue(ScreenTokens::kLongLine); } },
    };
    for (const Step& step : steps) {
        step.apply();
        const QImage image = render(used);
        EXPECT_EQ(differingPixels(image, freshRendering()), 0) << step.what;
        EXPECT_EQ(differingPixels(render(used), image), 0) << step.what << ", painted again";
    }
}

class LongLineScans : public testing::Test {
protected:
    LongLineScans()
    {
        editor.Model().SetHighLighter(&counting);
        show(editor);
        editor.Model().SetText(std::string(2 * ScreenTokens::kLongLine, 'a') + std::string(100, ' ') + "b c d");
        editor.Model().ExecuteCommand(TEditorCommand::ecLineEnd);
        render(editor);
    }

    int scansFor(const std::function<void()>& action)
    {
        const int before = counting.begun;
        action();
        render(editor);
        return counting.begun - before;
    }

    CountingHighlighter counting;
    TCustomEditor editor;
};

TEST_F(LongLineScans, RepaintsOfAnUnchangedLongLineDoNotScanIt)
{
    const QSize cell(editor.Cells().Width(), editor.Cells().Height());
    EXPECT_EQ(scansFor([] {}), 0);
    EXPECT_EQ(scansFor([&] { editor.viewport()->repaint(QRect(editor.CellOrigin(editor.Model().Caret()), cell)); }), 0) << "a blink";
    EXPECT_EQ(scansFor([&] { editor.horizontalScrollBar()->setValue(editor.LeftColumn() - 20); }), 0) << "a sideways scroll";
}

TEST_F(LongLineScans, AnEditAndAnAttributeChangeScanTheLineAgain)
{
    EXPECT_EQ(scansFor([&] { editor.Model().TypeChar('e'); }), 1);
    EXPECT_EQ(scansFor([&] { editor.Model().SetInsertMode(false); editor.Model().SetCaret({ 0, 1 }); editor.Model().TypeChar('f'); editor.Model().ExecuteCommand(TEditorCommand::ecLineEnd); }), 1)
        << "the same length";
    EXPECT_EQ(scansFor([&] { counting.Word().SetForeground(0x000000FF); }), 1);
    EXPECT_EQ(scansFor([&] { editor.Model().UndoOne(); }), 1);
}

// The view shows the first columns of a long line: the scan stops soon after them.
TEST_F(LongLineScans, ScanStopsPastTheRightEdgeOfTheView)
{
    std::string words;
    while (words.size() < 20'000)
        words += "ab ";
    editor.Model().SetText(words);
    render(editor);
    const int before = counting.tokens;
    render(editor);
    // A word and a blank every three columns, and the token past the edge.
    const int columns = editor.viewport()->width() / editor.Cells().Width();
    EXPECT_LE(counting.tokens - before, 2 * columns / 3 + 3);
    EXPECT_GT(counting.tokens - before, 0);
}

// Marks every few kilobytes give the same columns and bytes as a walk from the
// line's start, also after an edit before the place.
TEST(LongLineColumns, AgreeWithAWalkFromTheStart)
{
    std::string text;
    for (int i = 0; text.size() < 3 * LineColumns::kLongLine; ++i)
        text += i % 7 == 0 ? "\tab" : i % 3 == 0 ? "x\t"
                                                 : "yz ";
    EditorModel model;
    model.SetText(text);
    LineColumns columns;
    for (const int tabWidth : { 1, 4, 8 }) {
        for (std::size_t byte = 0; byte < text.size() + 3; byte += text.size() / 97 + 1) {
            const int b = static_cast<int>(byte);
            const auto column = static_cast<int>(columnOf(text, b, tabWidth));
            EXPECT_EQ(columns.ColumnOf(model.Lines(), { 0, b }, tabWidth, model.Codec()), column) << tabWidth << " " << byte;
            for (const int c : { column - 1, column, column + 1 })
                EXPECT_EQ(columns.ByteAt(model.Lines(), 0, c, tabWidth, model.Codec()), byteAtColumn(text, c, tabWidth)) << tabWidth << " " << c;
        }
        EXPECT_EQ(columns.LineEnd(model.Lines(), 0, tabWidth, model.Codec()), columnOf(text, static_cast<int>(text.size()), tabWidth));
    }
}

TEST(LongLineColumns, CaretCellFollowsAnEditBeforeIt)
{
    TCustomEditor editor;
    show(editor);
    const std::string text(2 * LineColumns::kLongLine, 'a');
    editor.Model().SetText(text);
    editor.Model().ExecuteCommand(TEditorCommand::ecLineEnd);
    const int before = editor.CellOrigin(editor.Model().Caret()).x() + static_cast<int>(editor.LeftColumn()) * editor.Cells().Width();
    editor.Model().SetTabWidth(8);
    editor.Model().SetCaret({ 0, 1 });
    editor.Model().TypeChar('\t');
    editor.Model().ExecuteCommand(TEditorCommand::ecLineEnd);
    const int after = editor.CellOrigin(editor.Model().Caret()).x() + static_cast<int>(editor.LeftColumn()) * editor.Cells().Width();
    EXPECT_EQ(after - before, 7 * editor.Cells().Width()); // the tab takes columns 1 to 7, one more byte
}

// A line of tabs wider than 2^31 columns: its far end scrolls into view, shows
// its text, takes clicks and carries the horizontal scroll bar, whose int
// counts steps of several columns there.
TEST(WideLine, FarEndPaintsAndTakesClicksPast2To31Columns)
{
    constexpr int kTabWidth = 64;
    constexpr int kTabs = static_cast<int>((Column { 1 } << 31) / kTabWidth) + 16;
    TJavaSyn java;
    TCustomEditor editor;
    editor.Model().SetHighLighter(&java);
    editor.Model().SetTabWidth(kTabWidth);
    show(editor);
    editor.Model().SetText(std::string(static_cast<std::size_t>(kTabs), '\t') + "end");
    editor.Model().ExecuteCommand(TEditorCommand::ecLineEnd);
    const QImage image = render(editor);

    EXPECT_GT(editor.LeftColumn(), Column { kTabs - 1 } * kTabWidth);
    const QPoint caret = editor.CellOrigin(editor.Model().Caret());
    EXPECT_GE(caret.x(), 0);
    EXPECT_LT(caret.x(), editor.viewport()->width());
    const QRgb background = image.pixel(caret.x() + 1, 1);
    int inked = 0;
    for (int y = 0; y < editor.Cells().Height(); ++y)
        for (int x = caret.x() - 3 * editor.Cells().Width(); x < caret.x(); ++x)
            inked += image.pixel(x, y) != background;
    EXPECT_GT(inked, 0) << "no text drawn before the caret";

    const QPoint atE = editor.CellOrigin({ 0, kTabs }) + QPoint(1, editor.Cells().Height() / 2);
    QTest::mouseClick(editor.viewport(), Qt::LeftButton, {}, atE);
    EXPECT_EQ(editor.Model().Caret(), (TextPos { 0, kTabs }));

    QScrollBar& bar = *editor.horizontalScrollBar();
    const Column left = editor.LeftColumn();
    bar.setValue(bar.value());
    EXPECT_EQ(editor.LeftColumn(), left) << "the bar's own value keeps the column";
    bar.setValue(0);
    EXPECT_EQ(editor.LeftColumn(), 0);
    bar.setValue(bar.maximum());
    EXPECT_GT(editor.LeftColumn(), Column { kTabs - 1 } * kTabWidth);
}

} // namespace
