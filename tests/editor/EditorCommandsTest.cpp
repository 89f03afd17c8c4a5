// The editor commands as tables: text with the caret "|" and the selection's
// anchor "^" before, the commands, and the same after.

#include "EditorModel.h"
#include "MarkedText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using enum TEditorCommand;

// Every table here follows one pattern: marked text is loaded into a fresh EditorModel, an action
// runs, and marked() turns the model back into text to compare. Rows of CommandCase go through
// runMarked(), while the Tab, drop and word selection tests call the model directly. The Tab and
// drop tests also undo once, to prove that the action was a single step.
struct CommandCase {
    const char* name;
    const char* before;
    std::vector<TEditorCommand> commands;
    const char* after;
    unsigned options = 0;
    SelectionMode mode = SelectionMode::Normal;
};

// The three tables of moves, edits and blocks share this one suite, so a new command needs just a
// row in one of them.
class Commands : public ::testing::TestWithParam<CommandCase> { };

// Comparing the marked text checks the text, the caret and the anchor at once, so a row also fails
// when a command leaves a selection behind.
TEST_P(Commands, LeaveTextCaretAndSelection)
{
    const CommandCase& c = GetParam();
    EditorModel model;
    runMarked(model, c.before, c.commands, c.options, c.mode);
    EXPECT_EQ(marked(model), c.after);
}

constexpr unsigned kPast = eoScrollPastEol;
constexpr unsigned kIndent = eoAutoIndent;
constexpr unsigned kSpaces = eoTabsToSpaces;

// Each "~" in a result is a column between the line's end and a caret standing past it; the text
// itself doesn't grow. Up from column 3 through the one-character line "x" returns to column 3, so
// the wanted column outlives the short line. A column inside a tab puts the caret before the tab.
// A bracket jump keeps to the same side of the partner, while its selecting form takes in both
// brackets, moving the anchor over the nearer one if needed: "x(a|)" becomes "x|(a)^".
const CommandCase kMoves[] = {
    { "RightInLine", "a|b", { ecRight }, "ab|" },
    { "RightWrapsToNextLine", "ab|\ncd", { ecRight }, "ab\n|cd" },
    { "RightStopsAtTextEnd", "ab|", { ecRight }, "ab|" },
    { "RightGoesPastEndWhenAllowed", "ab|\ncd", { ecRight, ecRight }, "ab~~|\ncd", kPast },
    { "LeftWrapsToLineAbove", "ab\n|cd", { ecLeft }, "ab|\ncd" },
    { "LeftStopsAtTextStart", "|ab", { ecLeft }, "|ab" },
    { "SelRightExtends", "a|bc", { ecSelRight, ecSelRight }, "a^bc|" },
    { "MoveDropsSelection", "a^bc|d", { ecLeft }, "ab|cd" },
    { "UpDownKeepColumn", "abcdef\nx\nabc|def", { ecUp, ecUp }, "abc|def\nx\nabcdef" },
    { "DownThenUpBackToColumn", "abc|def\nx\nabcdef", { ecDown, ecDown }, "abcdef\nx\nabc|def" },
    { "UpIntoTabStopsAtIt", "\tab\nabcd|e", { ecUp }, "|\tab\nabcde" },
    { "DownOnLastLineStays", "ab|", { ecDown }, "ab|" },
    { "MatchBracketFromBefore", "|(a\nb)", { ecMatchBracket }, "(a\nb|)" },
    { "MatchBracketFromAfter", "(a)|", { ecMatchBracket }, "(|a)" },
    { "MatchBracketAndBack", "|(a)", { ecMatchBracket, ecMatchBracket }, "|(a)" },
    { "MatchBracketWithoutOneStays", "a|b", { ecMatchBracket }, "a|b" },
    { "SelMatchBracketForwards", "|(a)b", { ecSelMatchBracket }, "^(a)|b" },
    { "SelMatchBracketBackwards", "x(a|)", { ecSelMatchBracket }, "x|(a)^" },
    { "UpPastShortLineWhenAllowed", "ab\nabcd|", { ecUp }, "ab~~|\nabcd", kPast },
    { "SelDownSelectsStream", "a|b\ncd", { ecSelDown }, "a^b\nc|d" },
    { "WordRightToNextWordStart", "|foo bar", { ecWordRight }, "foo |bar" },
    { "WordRightStopsAtPunctuation", "|a.b", { ecWordRight }, "a.|b" },
    { "WordRightAtLineEndToNextLine", "foo|\nbar", { ecWordRight }, "foo\n|bar" },
    { "WordLeftToWordStart", "foo bar|", { ecWordLeft }, "foo |bar" },
    { "WordLeftOverBlanks", "foo  |bar", { ecWordLeft }, "|foo  bar" },
    { "WordLeftAtLineStartToLineAbove", "ab\n|cd", { ecWordLeft }, "ab|\ncd" },
    { "SelWordLeft", "foo bar|", { ecSelWordLeft }, "foo |bar^" },
    { "SelWordRight", "|foo bar", { ecSelWordRight }, "^foo |bar" },
    { "LineStartAndEnd", "ab|cd", { ecLineStart }, "|abcd" },
    { "LineEnd", "ab|cd", { ecLineEnd }, "abcd|" },
    { "SelLineStart", "ab|cd", { ecSelLineStart }, "|ab^cd" },
    { "SelLineEnd", "ab|cd", { ecSelLineEnd }, "ab^cd|" },
    { "EditorTop", "ab\ncd|", { ecEditorTop }, "|ab\ncd" },
    { "EditorBottom", "a|b\ncd", { ecEditorBottom }, "ab\ncd|" },
    { "SelEditorTop", "ab\nc|d", { ecSelEditorTop }, "|ab\nc^d" },
    { "SelEditorBottom", "a|b\ncd", { ecSelEditorBottom }, "a^b\ncd|" },
    { "SelectAll", "a|b\ncd", { ecSelectAll }, "^ab\ncd|" },
};
INSTANTIATE_TEST_SUITE_P(Moves, Commands, ::testing::ValuesIn(kMoves), [](const auto& info) { return std::string(info.param.name); });

// Deleting forwards past the line's end first fills the gap with spaces, then joins the lines;
// deleting backwards there just moves the caret. Auto indent copies the blanks before the caret,
// so a break after two of three blanks gives two to the new line, ahead of the one carried down.
// Unindenting takes one tab or up to eight spaces: ten leave two, four leave none. A line the
// selection merely touches at its first column is not indented.
const CommandCase kEdits[] = {
    { "DeleteChar", "a|bc", { ecDeleteChar }, "a|c" },
    { "DeleteCharJoinsLines", "ab|\ncd", { ecDeleteChar }, "ab|cd" },
    { "DeleteCharAtTextEnd", "ab|", { ecDeleteChar }, "ab|" },
    { "DeleteCharTakesSelection", "a^bc|d", { ecDeleteChar }, "a|d" },
    { "DeleteCharPastEndFillsThenJoins", "ab|\ncd", { ecRight, ecRight, ecDeleteChar }, "ab  |cd", kPast },
    { "DeleteLastChar", "ab|c", { ecDeleteLastChar }, "a|c" },
    { "DeleteLastCharJoinsLines", "ab\n|cd", { ecDeleteLastChar }, "ab|cd" },
    { "DeleteLastCharAtTextStart", "|ab", { ecDeleteLastChar }, "|ab" },
    { "DeleteLastCharPastEndMovesOnly", "ab|", { ecRight, ecRight, ecDeleteLastChar }, "ab~|", kPast },
    { "DeleteLastWord", "foo bar|", { ecDeleteLastWord }, "foo |" },
    { "DeleteLastWordWithBlanks", "foo |bar", { ecDeleteLastWord }, "|bar" },
    { "DeleteWord", "|foo bar", { ecDeleteWord }, "|bar" },
    { "DeleteWordFromInside", "fo|o bar", { ecDeleteWord }, "fo|bar" },
    { "DeleteLine", "a\nb|b\nc", { ecDeleteLine }, "a\n|c" },
    { "DeleteLastLine", "a\nb|", { ecDeleteLine }, "|a" },
    { "DeleteOnlyLine", "a|b", { ecDeleteLine }, "|" },
    { "DeleteEOL", "ab|cd\nx", { ecDeleteEOL }, "ab|\nx" },
    { "LineBreak", "ab|cd", { ecLineBreak }, "ab\n|cd" },
    { "LineBreakAutoIndent", "  \tab|cd", { ecLineBreak }, "  \tab\n  \t|cd", kIndent },
    { "LineBreakInsideIndent", "  | x", { ecLineBreak }, "  \n  | x", kIndent },
    { "LineBreakReplacesSelection", "a^bc|d", { ecLineBreak }, "a\n|d" },
    { "InsertLineKeepsCaret", "ab|cd", { ecInsertLine }, "ab|\ncd" },
    { "IndentWithSpaces", "a|b", { ecBlockIndent }, "        a|b", kSpaces },
    { "IndentWithTabSkipsLineAtSelectionEnd", "^ab\ncd\n|ef", { ecBlockIndent }, "^\tab\n\tcd\n|ef" },
    { "UnindentTab", "\tab|", { ecBlockUnindent }, "ab|" },
    { "UnindentSpaces", "          a|b", { ecBlockUnindent }, "  a|b" },
    { "UnindentTabOnlyOnce", "\t  a|b", { ecBlockUnindent }, "  a|b" },
    { "UnindentBlock", "^\tab\n    cd|", { ecBlockUnindent }, "^ab\ncd|" },
};
INSTANTIATE_TEST_SUITE_P(Edits, Commands, ::testing::ValuesIn(kEdits), [](const auto& info) { return std::string(info.param.name); });

// Column blocks are measured in screen columns: a tab fills columns 0 to 8, so a block nine wide
// takes "\tx" from one line and "abcdefghi" from the next. Pasting puts each row at the caret's
// column, adding lines and filling blanks where needed, but an empty row adds an empty line
// without blanks. Cutting the last lines also takes the break before them, so no empty line stays
// behind.
const CommandCase kBlocks[] = {
    { "ColumnCut", "a^bcd\nefgh\nijk|l", { ecCut }, "ad\neh\ni|l", 0, SelectionMode::Column },
    { "ColumnCutPasteAtStart", "a^bcd\nefgh\nijk|l", { ecCut, ecEditorTop, ecPaste }, "bcad\nfgeh\njk|il", 0, SelectionMode::Column },
    { "ColumnPasteAddsLines", "a^bc\nde|f", { ecCopy, ecEditorBottom, ecPaste }, "abc\ndefb\n   e|", 0, SelectionMode::Column },
    { "ColumnPasteFillsShortLines", "ab^cd\nx\nyyyy|", { ecCut, ecEditorBottom, ecPaste }, "ab\nx\nyycd\n\n  yy|", 0, SelectionMode::Column },
    { "ColumnBlockOverTab", "^\tx\nabcdefghi|j", { ecCut }, "\n|j", 0, SelectionMode::Column },
    { "LineCutLastLines", "a\n^bb\nc|", { ecCut }, "|a", 0, SelectionMode::Line },
    { "LineCutMiddle", "a\n^bb|\nc", { ecCut }, "a\n|c", 0, SelectionMode::Line },
    { "LinePasteAsText", "a\n^bb|\nc", { ecCopy, ecEditorBottom, ecPaste }, "a\nbb\ncbb\n|", 0, SelectionMode::Line },
};
INSTANTIATE_TEST_SUITE_P(Blocks, Commands, ::testing::ValuesIn(kBlocks), [](const auto& info) { return std::string(info.param.name); });

// Tab typed: a tab or spaces to the next stop at the caret, but over a
// selection of several lines it indents them as one undo step.
TEST(TabKey, InsertsOrIndentsByTheOptions)
{
    // With smart tabs the stop comes from the line above: under "ab  cd" the caret goes to column
    // 4, where "cd" starts, instead of column 8.
    constexpr unsigned kSmart = eoTabsToSpaces | eoSmartTabs;
    // A selection within one line is replaced by the tab, and one over several lines is indented.
    // In "a|b\n^cd" the selection ends before the first character of "cd", so that line stays as
    // it is, whichever end the caret is at.
    const struct {
        const char* before;
        unsigned options;
        const char* after;
    } cases[] = {
        { "a|b", 0, "a\t|b" },
        { "a|b", kSpaces, "a       |b" },
        { "ab  cd\n|", kSpaces, "ab  cd\n        |" },
        { "ab  cd\n|", kSmart, "ab  cd\n    |" },
        { "a^bc|d", 0, "a\t|d" },
        { "a^bc|d", kSpaces, "a       |d" },
        { "^ab\nc|d", 0, "^\tab\n\tc|d" },
        { "a^b\ncd\n|e", kSpaces, "        a^b\n        cd\n|e" },
        { "a|b\n^cd", kSmart, "        a|b\n^cd" },
        { "a|b\nc^d", kSmart, "        a|b\n        c^d" },
    };
    for (const auto& c : cases) {
        EditorModel model;
        model.SetOptions(c.options);
        loadMarked(model, c.before);
        model.TypeChar(U'\t');
        EXPECT_EQ(marked(model), c.after) << c.before << " options " << c.options;
        // A single undo must bring back the caret and the selection as well as the text, also
        // where several lines were indented.
        model.UndoOne();
        EXPECT_EQ(marked(model), c.before) << c.before << " options " << c.options;
    }
}

} // namespace

namespace {

struct DropCase {
    const char* name;
    const char* before;
    // Counted in the text as it is before the drop. Moving "ab" to byte 5 of "ab cd ef" lands at
    // byte 3 of what is left, as the two bytes taken out lay before the target.
    TextPos target;
    bool copy;
    const char* after;
    SelectionMode mode = SelectionMode::Normal;
};

class Drop : public ::testing::TestWithParam<DropCase> { };

TEST_P(Drop, MovesOrCopiesSelectionAsOneStep)
{
    const DropCase& c = GetParam();
    EditorModel model;
    model.SetOptions(eoDragDropEditing);
    model.SetSelectionMode(c.mode);
    loadMarked(model, c.before);
    const std::string original = model.Text();
    model.DropSelection(c.target, c.copy);
    EXPECT_EQ(marked(model), c.after);
    // Where the drop did nothing, this undo must find nothing to take back, not even the loading
    // of the text.
    model.UndoOne();
    EXPECT_EQ(model.Text(), original);
}

// Whole lines go in before the target's line, whatever its byte: a target of { 2, 1 } puts "a"
// above "c", not inside it. A column block stays where it was even though copy is false. A target
// inside the selection changes nothing.
const DropCase kDrops[] = {
    { "MoveBack", "ab ^cd| ef", { 0, 0 }, false, "^cd|ab  ef" },
    { "MoveForwardSameLine", "^ab| cd ef", { 0, 5 }, false, " cd^ab| ef" },
    { "MoveForwardAcrossLines", "x^a\nb|y\nzz", { 2, 1 }, false, "xy\nz^a\nb|z" },
    { "InsideDoesNothing", "a^bcd|e", { 0, 3 }, false, "a^bcd|e" },
    { "Copy", "^ab| cd", { 0, 5 }, true, "ab cd^ab|" },
    { "MoveLinesDown", "^a|\nb\nc", { 2, 1 }, false, "b\n|a\nc", SelectionMode::Line },
    { "MoveLastLinesUp", "a\nb\n^c|", { 0, 0 }, false, "|c\na\nb", SelectionMode::Line },
    { "ColumnBlockIsCopied", "^ab|\ncd", { 1, 2 }, true, "ab\ncd^ab|", SelectionMode::Column },
};
INSTANTIATE_TEST_SUITE_P(Cases, Drop, ::testing::ValuesIn(kDrops), [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {

// A place between a word and a blank belongs to the word before it, so byte 3 of "foo bar baz"
// selects "foo". A byte past the line's end counts as the end, so 99 selects "baz".
TEST(SelectWordAt, CoversTheWordAtOrJustBeforeThePlace)
{
    struct Case {
        TextPos at;
        const char* after;
    };
    const Case cases[] = {
        { { 0, 5 }, "foo ^bar| baz" },
        { { 0, 4 }, "foo ^bar| baz" },
        { { 0, 7 }, "foo ^bar| baz" }, // just after the word
        { { 0, 3 }, "^foo| bar baz" },
        { { 0, 99 }, "foo bar ^baz|" },
    };
    for (const Case& c : cases) {
        EditorModel model;
        model.SetText("foo bar baz");
        model.SelectWordAt(c.at);
        EXPECT_EQ(marked(model), c.after) << c.at.byte;
    }
    // Byte 2 has blanks on both sides, so there is no word to take: the caret still moves there,
    // but nothing is selected.
    EditorModel blanks;
    blanks.SetText("a   b");
    blanks.SelectWordAt({ 0, 2 });
    EXPECT_FALSE(blanks.SelectionPresent());
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(blanks.Caret(), (TextPos { 0, 2 }));
}

} // namespace
