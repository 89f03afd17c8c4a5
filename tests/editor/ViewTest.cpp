// The view follows the caret once after an operation, as if it had scrolled
// the least to each place the operation put the caret, in turn.

#include "View.h"
#include "EditorModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using enum TEditorCommand;

TEST(View, FollowsThePlacesTheCaretWasPutOnInTurn)
{
    struct Case {
        const char* name;
        int top;
        std::vector<int> lines; // the caret put on each, in this order
        int topAfter;
    };
    const Case cases[] = {
        { "below the window", 0, { 10 }, 6 },
        { "above the window", 20, { 10 }, 10 },
        { "in the window", 3, { 7 }, 3 },
        { "an earlier place that fits stays in view", 0, { 10, 7 }, 6 },
        { "the last place wins where both do not fit", 0, { 10, 30 }, 26 },
        { "far above, then just below it", 995, { 0, 2 }, 0 },
        { "back and forth", 40, { 20, 60, 50 }, 50 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        View view;
        view.linesInWindow = 5;
        view.topLine = c.top;
        for (const int line : c.lines)
            view.CaretPutOn(line);
        EXPECT_TRUE(view.CaretPut());
        view.Follow(0);
        EXPECT_EQ(view.topLine, c.topAfter);
        EXPECT_FALSE(view.CaretPut()) << "the next operation starts afresh";
    }
}

TEST(View, ShowsTheCaretsLastColumn)
{
    struct Case {
        Column left;
        Column column;
        Column leftAfter;
    };
    const Case cases[] = { { 0, 25, 16 }, { 30, 5, 5 }, { 3, 12, 3 }, { 3, 13, 4 }, { 0, Column { 1 } << 40, (Column { 1 } << 40) - 9 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        View view;
        view.columnsInWindow = 10;
        view.leftColumn = c.left;
        view.CaretPutOn(0);
        view.Follow(c.column);
        EXPECT_EQ(view.leftColumn, c.leftAfter);
    }
}

std::string numberedLines(int count, const std::string& text)
{
    std::string out;
    for (int i = 0; i < count; ++i)
        out.append(i ? "\n" : "").append(text);
    return out;
}

class ModelView : public ::testing::Test {
protected:
    void SetUp() override
    {
        model.SetText(numberedLines(100, std::string(300, 'x')));
        model.SetLinesInWindow(5);
        model.SetColumnsInWindow(40);
        model.OnStatusChange = [this] { ++statuses; };
    }

    EditorModel model;
    int statuses = 0;
};

// The selection goes first and the caret to where it began: the pasted lines
// are seen from the first, not from the caret's line up.
TEST_F(ModelView, PasteOverASelectionBegunAboveTheWindowShowsThePastedLinesFromTheFirst)
{
    MemoryClipboard clipboard;
    model.SetClipboard(&clipboard);
    clipboard.SetText("a\nb\nc", false);
    model.ExecuteCommand(ecSelectAll);
    ASSERT_EQ(model.TopLine(), 95);
    model.ExecuteCommand(ecPaste);
    EXPECT_EQ(model.Caret(), (TextPos { 2, 1 }));
    EXPECT_EQ(model.TopLine(), 0);
}

TEST_F(ModelView, AnUndoFarAwayIsFollowedBothWaysWithOneStatusChange)
{
    model.SetCaret({ 80, 250 });
    model.TypeChar('y');
    model.ExecuteCommand(ecEditorTop);
    ASSERT_EQ(model.TopLine(), 0);
    ASSERT_EQ(model.LeftColumn(), 0);
    statuses = 0;
    model.UndoOne();
    EXPECT_EQ(model.Caret(), (TextPos { 80, 250 }));
    EXPECT_EQ(model.TopLine(), 76);
    EXPECT_EQ(model.LeftColumn(), 211);
    EXPECT_EQ(statuses, 1);
    model.RedoOne();
    EXPECT_EQ(model.LeftColumn(), 212); // past the typed character
    EXPECT_EQ(statuses, 2);
}

// The view moves when the user scrolls it or the caret is put somewhere, not
// because a command ran: a mode change or a copy leaves it where the user put it.
TEST_F(ModelView, OnlyAnOperationThatPutsTheCaretMovesTheView)
{
    model.SetCaret({ 50, 150 });
    model.ScrollTo(0, 0);
    EXPECT_EQ(statuses, 2);
    for (const TEditorCommand command : { ecToggleMode, ecCopy, ecColumnSelect, ecSetMarker1 }) {
        model.ExecuteCommand(command);
        EXPECT_EQ(model.TopLine(), 0) << static_cast<int>(command);
        EXPECT_EQ(model.LeftColumn(), 0) << static_cast<int>(command);
    }
    model.SetCaret({ 50, 150 }); // where it is
    EXPECT_EQ(model.TopLine(), 46);
    EXPECT_EQ(model.LeftColumn(), 111);
}

TEST_F(ModelView, ANewTextIsShownFromItsStart)
{
    model.ScrollTo(30, 120);
    model.SetText("short");
    EXPECT_EQ(model.TopLine(), 0);
    EXPECT_EQ(model.LeftColumn(), 0);
    model.ScrollTo(0, 3);
    model.ClearWhole();
    EXPECT_EQ(model.LeftColumn(), 0);
}

} // namespace
