// A line of tabs is up to the tab width times wider than it is long: its
// columns past 2^31 are exact, in the column arithmetic, the caret's motions
// and column selections. And no line grows past the longest a byte index holds.

#include "EditorModel.h"
#include "LineBuffer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using enum TEditorCommand;

constexpr int kTabWidth = 64; // the widest the model takes
constexpr Column kPastInt = Column { 1 } << 31;
// Tabs enough to cross 2^31 columns, and a few more: 32 MB.
constexpr int kTabs = static_cast<int>(kPastInt / kTabWidth) + 16;
constexpr int kCrossing = static_cast<int>(kPastInt / kTabWidth);

std::string wideLine() { return std::string(static_cast<std::size_t>(kTabs), '\t') + "end"; }

Column tabsWide(int tabs) { return Column { tabs } * kTabWidth; }

TEST(WideLine, ColumnsAndBytesRoundTripPast2To31)
{
    const std::string line = wideLine();
    for (const int byte : { kCrossing - 1, kCrossing, kCrossing + 1, kTabs, kTabs + 2, kTabs + 3, kTabs + 10 }) {
        const Column column = columnOf(line, byte, kTabWidth);
        EXPECT_EQ(column, byte <= kTabs ? tabsWide(byte) : tabsWide(kTabs) + (byte - kTabs)) << byte;
        EXPECT_EQ(byteAtColumn(line, column, kTabWidth), byte) << byte;
        if (byte < kTabs) {
            EXPECT_EQ(byteAtColumn(line, column + kTabWidth - 1, kTabWidth), byte) << "inside the tab at " << byte;
        }
    }
}

class WideLineModel : public testing::Test {
protected:
    WideLineModel()
    {
        model.SetTabWidth(kTabWidth);
        model.SetText("ab\n" + wideLine());
    }
    EditorModel model;
};

TEST_F(WideLineModel, EndAndHomeReachBothEndsAndTheStatusShowsTheColumn)
{
    model.SetCaret({ 1, 0 });
    model.ExecuteCommand(ecLineEnd);
    EXPECT_EQ(model.Caret(), (TextPos { 1, kTabs + 3 }));
    EXPECT_EQ(model.CaretColumn(), tabsWide(kTabs) + 3 + 1);
    model.ExecuteCommand(ecLineStart);
    EXPECT_EQ(model.Caret(), (TextPos { 1, 0 }));
    EXPECT_EQ(model.CaretColumn(), 1);
}

TEST_F(WideLineModel, UpAndDownKeepAColumnPast2To31)
{
    model.SetCaret({ 1, kTabs + 1 });
    model.ExecuteCommand(ecUp);
    EXPECT_EQ(model.Caret(), (TextPos { 0, 2 }));
    model.ExecuteCommand(ecDown);
    EXPECT_EQ(model.Caret(), (TextPos { 1, kTabs + 1 }));
}

TEST_F(WideLineModel, ColumnSelectionsAcrossAndBeyond2To31)
{
    model.SetSelectionMode(SelectionMode::Column);
    model.Select({ 0, 1 }, { 1, kTabs });
    EXPECT_EQ(model.SelectedText(), "b\n" + std::string(static_cast<std::size_t>(kTabs), '\t'));
    model.Select({ 1, kTabs }, { 1, kTabs + 2 });
    EXPECT_EQ(model.SelectedText(), "en");
}

// The limit is checked before the bytes are read, so a view that only claims
// the length shows it.
TEST(LineLength, ALineLongerThanTheLimitIsRefusedAndTheLinesStay)
{
    LineBuffer lines;
    lines.SetLine(0, { "kept", LineBreak::Lf });
    const char byte = 'x';
    const std::string_view tooLong(&byte, static_cast<std::size_t>(kMaxLineBytes) + 1);
    const TextLine line { tooLong, LineBreak::Lf };
    EXPECT_THROW(lines.SetLine(0, line), std::length_error);
    EXPECT_THROW(lines.InsertLines(1, { &line, 1 }), std::length_error);
    ASSERT_EQ(lines.Count(), 1);
    EXPECT_EQ(lines.Line(0), "kept");
}

// Typing far past a line's end is refused before the line is padded out to
// the caret: the user is told, and nothing changed or was built.
TEST(LineLength, TypingWhereTheLineWouldPassTheLimitIsRefusedWithTheReason)
{
    EditorModel model;
    model.SetText("kept");
    model.SetOptions(model.Options() | eoScrollPastEol);
    model.SetCaret({ 0, kMaxLineBytes });
    try {
        model.TypeChar('x');
        ADD_FAILURE() << "typed";
    } catch (const std::length_error& error) {
        EXPECT_STREQ(error.what(), "A line cannot be longer than 2147483647 bytes: the text was not changed.");
    }
    EXPECT_EQ(model.Text(), "kept");
    EXPECT_FALSE(model.UndoAvailable());
}

} // namespace
