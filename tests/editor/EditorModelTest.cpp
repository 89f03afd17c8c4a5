// The editor model's rules beyond single commands: typing, undo steps, events,
// bookmarks, read-only, the view and the highlighter's lifetime.

#include "EditorModel.h"
#include "JavaSyn.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <utility>

namespace {

using enum TEditorCommand;

// Goes through TypeChar for each byte, so consecutive characters can join one undo step; the undo
// tests rely on that.
void typeText(EditorModel& model, std::string_view text)
{
    for (char c : text)
        model.TypeChar(c);
}

struct TypingCase {
    const char* name;
    const char* text;
    // Zero-based line and byte offset as requested, before any clamping: a tab counts as one byte
    // here, and the offset may lie past the line's end.
    TextPos caret;
    unsigned options;
    bool overwrite;
    char typed;
    const char* after;
    TextPos caretAfter;
};

class Typing : public ::testing::TestWithParam<TypingCase> { };

// The options have to be in force before the character is typed, since they decide whether a caret
// past the end stays there. With "ab" and byte 4, eoScrollPastEol gives "ab  x" with the caret at
// 5; without it the caret falls back to 2 and the result is "abx".
TEST_P(Typing, InsertsOverwritesAndExpandsTabs)
{
    const TypingCase& c = GetParam();
    EditorModel model;
    model.SetOptions(c.options);
    model.SetText(c.text);
    model.SetCaret(c.caret);
    model.SetInsertMode(!c.overwrite);
    model.TypeChar(c.typed);
    EXPECT_EQ(model.Text(), c.after);
    EXPECT_EQ(model.Caret(), c.caretAfter);
}

constexpr unsigned kSmart = eoTabsToSpaces | eoSmartTabs;

// Tab stops are 8 columns apart. In "\tx" byte 2 is column 9 counted from zero, so a tab adds 7
// spaces to reach 16 and the caret lands on byte 9. A smart tab goes to the next word start in the
// line above: from column 5 under "ab  cd ef", "cd" at 4 is already behind, so it stops at "ef" on
// 7. With no such word it falls back to the ordinary stop.
const TypingCase kTyping[] = {
    { "Insert", "abcd", { 0, 2 }, 0, false, 'X', "abXcd", { 0, 3 } },
    { "Overwrite", "abcd", { 0, 2 }, 0, true, 'X', "abXd", { 0, 3 } },
    { "OverwriteAtEndInserts", "ab", { 0, 2 }, 0, true, 'X', "abX", { 0, 3 } },
    { "PastEndFillsWithSpaces", "ab", { 0, 4 }, eoScrollPastEol, false, 'x', "ab  x", { 0, 5 } },
    { "PastEndClampedWithoutOption", "ab", { 0, 4 }, 0, false, 'x', "abx", { 0, 3 } },
    { "TabKept", "ab", { 0, 1 }, 0, false, '\t', "a\tb", { 0, 2 } },
    { "TabToNextStop", "ab", { 0, 2 }, eoTabsToSpaces, false, '\t', "ab      ", { 0, 8 } },
    { "TabAfterTabCountsColumns", "\tx", { 0, 2 }, eoTabsToSpaces, false, '\t', "\tx       ", { 0, 9 } },
    { "SmartTabToWordAbove", "if  (x)\n", { 1, 0 }, kSmart, false, '\t', "if  (x)\n    ", { 1, 4 } },
    { "SmartTabSkipsWordsBehind", "ab  cd ef\nabcde", { 1, 5 }, kSmart, false, '\t', "ab  cd ef\nabcde  ", { 1, 7 } },
    { "SmartTabWithoutWordToStop", "ab\nxy", { 1, 2 }, kSmart, false, '\t', "ab\nxy      ", { 1, 8 } },
    { "LineBreakCharIgnored", "ab", { 0, 1 }, 0, false, '\n', "ab", { 0, 1 } },
};
// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, Typing, ::testing::ValuesIn(kTyping), [](const auto& info) { return std::string(info.param.name); });

TEST(EditorModelUndo, TypingRunOnOneLineIsOneStep)
{
    EditorModel model;
    typeText(model, "abc");
    model.UndoOne();
    EXPECT_EQ(model.Text(), "");
    EXPECT_FALSE(model.UndoAvailable());
    model.RedoOne();
    EXPECT_EQ(model.Text(), "abc");
    EXPECT_EQ(model.Caret(), (TextPos { 0, 3 }));
}

TEST(EditorModelUndo, CaretMoveAndLineBreakEndTheRun)
{
    EditorModel model;
    typeText(model, "ab");
    model.ExecuteCommand(ecLeft);
    typeText(model, "c");
    model.ExecuteCommand(ecLineBreak);
    typeText(model, "d");
    // The edits go "ab", "acb", "ac\nb", "ac\ndb". Each undo takes back one of the four steps,
    // newest first, and the last one removes "a" and "b" together.
    const char* expected[] = { "ac\nb", "acb", "ab", "" };
    for (const char* text : expected) {
        model.UndoOne();
        EXPECT_EQ(model.Text(), text);
    }
}

TEST(EditorModelUndo, RestoresTextCaretAndSelectionOfBefore)
{
    EditorModel model;
    model.SetText("abcd");
    model.SetSelectionMode(SelectionMode::Column);
    // In column mode this covers bytes 1 and 2, "bc", which the typed character replaces.
    model.Select({ 0, 1 }, { 0, 3 });
    model.TypeChar('X');
    EXPECT_EQ(model.Text(), "aXd");
    // Leaves column mode before undoing, so that the Column expected below can only come from the
    // recorded step.
    model.SetSelectionMode(SelectionMode::Normal);
    model.UndoOne();
    EXPECT_EQ(model.Text(), "abcd");
    EXPECT_EQ(model.Anchor(), (TextPos { 0, 1 }));
    EXPECT_EQ(model.Caret(), (TextPos { 0, 3 }));
    EXPECT_EQ(model.SelectionModeNow(), SelectionMode::Column);
    EXPECT_EQ(model.SelectedText(), "bc");
}

TEST(EditorModelUndo, MaxUndoDropsOldestAndNewEditClearsRedo)
{
    EditorModel model;
    model.SetMaxUndo(3);
    for (char c : std::string("12345")) {
        model.TypeChar(c);
        model.ExecuteCommand(ecLineStart); // each character its own step
    }
    EXPECT_EQ(model.Text(), "54321");
    // Only three of the five steps are kept, so the first three calls take back 5, 4 and 3. The
    // remaining two find nothing and must leave "21" alone.
    for (int i = 0; i < 5; ++i)
        model.UndoOne();
    EXPECT_EQ(model.Text(), "21");
    EXPECT_FALSE(model.UndoAvailable());
    model.RedoOne();
    // One of three undone steps has been redone, so two are still waiting; without them the check
    // after the next edit would prove nothing.
    EXPECT_TRUE(model.RedoAvailable());
    model.TypeChar('x');
    EXPECT_FALSE(model.RedoAvailable());
    // The limit is lowered after steps were recorded, so it has to apply to those as well: a
    // single undo must then exhaust the history.
    model.SetMaxUndo(1);
    model.UndoOne();
    EXPECT_FALSE(model.UndoAvailable());
}

TEST(EditorModelUndo, StepBuiltFromOutsideUndoesAsOne)
{
    EditorModel model;
    model.SetText("one two one");
    model.BeginStep();
    // The later match is replaced first. Replacing the one at byte 0 first would shorten the line
    // by two and move the second "one" from byte 8 to 6, making these offsets stale.
    model.ReplaceRange({ 0, 8 }, { 0, 11 }, "1");
    model.ReplaceRange({ 0, 0 }, { 0, 3 }, "1");
    model.EndStep();
    EXPECT_EQ(model.Text(), "1 two 1");
    model.UndoOne();
    EXPECT_EQ(model.Text(), "one two one");
    EXPECT_FALSE(model.UndoAvailable());
}

// A replacement moves the caret and the anchor with the text around them, so
// that they never stand on a line it removed, neither now nor after a redo.
TEST(EditorModelUndo, ReplacedRangeCarriesCaretAndAnchorAlong)
{
    struct Case {
        TextPos anchor, caret, from, to;
        const char* text;
        TextPos anchorAfter, caretAfter;
    };
    // clang-format off
    const Case cases[] = {
        { { 2, 3 }, { 2, 5 }, { 0, 2 }, { 2, 1 }, "X", { 0, 5 }, { 0, 7 } }, // after the range, on its last line
        { { 3, 1 }, { 3, 2 }, { 1, 0 }, { 2, 0 }, "", { 2, 1 }, { 2, 2 } }, // on a later line
        { { 0, 1 }, { 1, 2 }, { 0, 2 }, { 2, 0 }, "a\nb", { 0, 1 }, { 0, 2 } }, // before it, and inside it
    };
    // clang-format on
    for (const Case& c : cases) {
        EditorModel model;
        model.SetText("zero\none\ntwo 2\nthree");
        model.Select(c.anchor, c.caret);
        model.ReplaceRange(c.from, c.to, c.text);
        const std::string replaced = model.Text();
        EXPECT_EQ(model.Anchor(), c.anchorAfter) << replaced;
        EXPECT_EQ(model.Caret(), c.caretAfter) << replaced;
        model.UndoOne();
        EXPECT_EQ(model.Text(), "zero\none\ntwo 2\nthree");
        EXPECT_EQ(model.Caret(), c.caret);
        model.RedoOne();
        EXPECT_EQ(model.Text(), replaced);
        EXPECT_EQ(model.Caret(), c.caretAfter);
        // The column is one-based and counts tabs expanded; it equals byte + 1 here only because
        // none of these texts contains a tab.
        EXPECT_EQ(model.CaretColumn(), c.caretAfter.byte + 1);
    }
}

struct EventCounts {
    int changes = 0;
    int statuses = 0;
};

class EditorModelEvents : public ::testing::Test {
protected:
    void SetUp() override
    {
        model.OnChange = [this] { ++counts.changes; };
        model.OnStatusChange = [this] { ++counts.statuses; };
    }
    // Reads and zeroes the counters together, so each expectation sees just the events since the
    // previous call.
    EventCounts take() { return std::exchange(counts, {}); }

    EditorModel model;
    EventCounts counts;
};

TEST_F(EditorModelEvents, EditsAndUndoSetDirtyAndFireOnceLoadingDoesNot)
{
    model.SetText("abc\ndef");
    EXPECT_FALSE(model.DirtyFlag());
    EXPECT_EQ(take().changes, 0);

    model.PasteText(); // empty clipboard: nothing recorded
    EXPECT_EQ(take().changes, 0);
    model.ExecuteCommand(ecSelectAll);
    model.CutSelected();
    EXPECT_TRUE(model.DirtyFlag());
    EXPECT_EQ(take().changes, 1);

    // Clears the flag without touching the history, so that the undo below has to set it again:
    // the text then differs from what was saved.
    model.SetDirtyFlag(false); // saved
    model.UndoOne();
    EXPECT_TRUE(model.DirtyFlag());
    EXPECT_EQ(take().changes, 1);
    model.SetDirtyFlag(false);
    model.RedoOne();
    EXPECT_TRUE(model.DirtyFlag());
    EXPECT_EQ(take().changes, 1);
    model.UndoOne();
    model.UndoOne(); // nothing left
    EXPECT_EQ(take().changes, 1);
}

TEST_F(EditorModelEvents, ClearWholeClearsHistoryWithoutSettingDirty)
{
    model.SetText("abc\ndef");
    model.SetCaret({ 1, 2 });
    model.TypeChar('x');
    // Moves the only step over to the redo side, so that the clearing below has a redo entry to
    // drop.
    model.UndoOne();
    model.SetDirtyFlag(false);
    take();
    model.ClearWhole();
    EXPECT_EQ(model.Text(), "");
    EXPECT_FALSE(model.DirtyFlag());
    EXPECT_FALSE(model.UndoAvailable());
    EXPECT_FALSE(model.RedoAvailable());
    EXPECT_EQ(model.CaretLine(), 1);
    EXPECT_EQ(model.CaretColumn(), 1);
    // The top line is counted from zero, whereas the caret's line and column above are counted
    // from one.
    EXPECT_EQ(model.TopLine(), 0);
    // Taken once and kept, because a second take() would find both counters already at zero.
    const EventCounts fired = take();
    EXPECT_EQ(fired.changes, 1);
    EXPECT_EQ(fired.statuses, 1);
}

TEST_F(EditorModelEvents, StatusOnCaretMovesAndModeChangesOnly)
{
    model.SetText("\tab\ncd");
    take();
    model.ExecuteCommand(ecRight);
    EXPECT_EQ(model.CaretColumn(), 9); // past the tab
    EXPECT_EQ(take().statuses, 1);
    model.ExecuteCommand(ecUp); // already on the first line
    model.CopySelected();
    EXPECT_EQ(take().statuses, 0);
    model.ExecuteCommand(ecToggleMode);
    EXPECT_FALSE(model.InsertMode());
    const EventCounts fired = take();
    EXPECT_EQ(fired.statuses, 1);
    EXPECT_EQ(fired.changes, 0);
}

TEST(EditorModelView, PagesMoveByWindowAndScrollingKeepsCaretInView)
{
    EditorModel model;
    model.SetText("0\n1\n2\n3\n4\n5\n6\n7\n8\n9");
    model.SetLinesInWindow(3);
    model.ExecuteCommand(ecPageDown);
    EXPECT_EQ(model.CaretLine(), 4);
    EXPECT_EQ(model.TopLine(), 3);
    model.ExecuteCommand(ecPageBottom);
    EXPECT_EQ(model.CaretLine(), 6);
    model.ExecuteCommand(ecPageTop);
    EXPECT_EQ(model.CaretLine(), 4);
    model.ExecuteCommand(ecScrollDown); // the top edge pushes the caret down
    EXPECT_EQ(model.TopLine(), 4);
    EXPECT_EQ(model.CaretLine(), 5);
    // The caret goes from index 4 back to index 1 and the top edge moves with it. The selection
    // ends at the start of index 4, so it takes in the line break after "3" but not the "4".
    model.ExecuteCommand(ecSelPageUp);
    EXPECT_EQ(model.TopLine(), 1);
    EXPECT_EQ(model.SelectedText(), "1\n2\n3\n");
    model.ExecuteCommand(ecEditorBottom);
    // Ten lines less a window of three puts the last full page at index 7.
    EXPECT_EQ(model.TopLine(), 7);
}

TEST(EditorModelClipboard, PasteSplitsEveryLineBreakKind)
{
    // Declared before the model, which is given its address, so that it is destroyed after the
    // model.
    MemoryClipboard clipboard;
    // "\r\n" has to count as one break; taken as two it would give five lines instead of four.
    clipboard.SetText("a\r\nb\rc\nd", false);
    EditorModel model;
    model.SetClipboard(&clipboard);
    model.PasteText();
    EXPECT_EQ(model.Lines().Count(), 4);
    EXPECT_EQ(model.Text(), "a\nb\nc\nd");
    EXPECT_EQ(model.Caret(), (TextPos { 3, 1 }));
}

TEST(EditorModelClipboard, CopyCarriesColumnBlockAndNoSelectionCopiesNothing)
{
    MemoryClipboard clipboard;
    clipboard.SetText("kept", false);
    EditorModel model;
    model.SetClipboard(&clipboard);
    model.SetText("abc\ndef");
    // Nothing is selected yet, so the copy must leave the earlier clipboard content in place.
    model.CopySelected();
    EXPECT_EQ(clipboard.Text(), "kept");
    model.SetSelectionMode(SelectionMode::Column);
    // As a column block this is byte 1 of both lines, "b" and "e"; as a normal selection it would
    // run from "bc" over the line break into "de".
    model.Select({ 0, 1 }, { 1, 2 });
    model.CopySelected();
    EXPECT_EQ(clipboard.Text(), "b\ne");
    EXPECT_TRUE(clipboard.IsColumnBlock());
}

TEST(EditorModelReadOnly, NothingChangesButCaretAndClipboardWork)
{
    MemoryClipboard clipboard;
    clipboard.SetText("zz", false);
    EditorModel model;
    model.SetClipboard(&clipboard);
    model.SetText("abc");
    // An edit made while writing is still allowed gives ecUndo below something it could take back.
    model.TypeChar('x');
    model.SetReadOnly(true);
    // The selection gives the deleting and cutting commands text to act on, and is what the copy
    // below puts on the clipboard.
    model.ExecuteCommand(ecSelectAll);
    for (TEditorCommand command : { ecChar, ecDeleteChar, ecDeleteLastChar, ecDeleteLine, ecLineBreak, ecBlockIndent, ecCut, ecPaste, ecUndo })
        model.ExecuteCommand(command, 'q');
    EXPECT_EQ(model.Text(), "xabc");
    model.ExecuteCommand(ecCopy);
    EXPECT_EQ(clipboard.Text(), "xabc");
    model.ExecuteCommand(ecLineStart);
    EXPECT_EQ(model.Caret(), (TextPos { 0, 0 }));
}

TEST(EditorModelBookmarks, MoveWithTheirLinesAndGoWithThem)
{
    EditorModel model;
    model.SetText("a\nb\nc\nd");
    model.SetCaret({ 2, 1 });
    model.ExecuteCommand(ecSetMarker3);
    model.SetCaret({ 3, 0 });
    model.ExecuteCommand(ecSetMarker9);
    EXPECT_EQ(model.BookmarkLine(3), 2);

    model.SetCaret({ 0, 0 });
    model.ExecuteCommand(ecLineBreak); // a line above
    EXPECT_EQ(model.BookmarkLine(3), 3);
    model.SetCaret({ 3, 1 });
    model.ExecuteCommand(ecLineBreak); // splitting its own line keeps it on the first part
    EXPECT_EQ(model.BookmarkLine(3), 3);
    // Marker 9 began on index 3 and has been pushed down by both line breaks, the second because
    // it split the line above it.
    EXPECT_EQ(model.BookmarkLine(9), 5);
    model.SetCaret({ 0, 0 });
    model.ExecuteCommand(ecDeleteLine); // a line above goes
    EXPECT_EQ(model.BookmarkLine(3), 2);

    model.ExecuteCommand(ecGotoMarker3);
    // The jump returns to the byte the marker was set at, not to the start of its line.
    EXPECT_EQ(model.Caret(), (TextPos { 2, 1 }));
    model.ExecuteCommand(ecDeleteLine);
    EXPECT_EQ(model.BookmarkLine(3), std::nullopt);
    EXPECT_EQ(model.BookmarkLine(9), 3);
    model.ExecuteCommand(ecGotoMarker3); // gone: the caret stays
    EXPECT_EQ(model.Caret(), (TextPos { 2, 0 }));

    model.SetCaret({ 3, 0 });
    model.ExecuteCommand(ecSetMarker9); // set again on its line: removed
    EXPECT_EQ(model.BookmarkLine(9), std::nullopt);
    EXPECT_EQ(model.BookmarkLine(10), std::nullopt);
}

TEST(EditorModelHighlighter, WordsFollowIdentCharsAndDestroyedHighlighterIsDropped)
{
    EditorModel model;
    int changed = 0;
    model.OnHighlighterChanged = [&] { ++changed; };
    model.SetText("foo$bar baz\n/* x\ny */");
    // Held by pointer so that it can be destroyed while the model still uses it.
    auto java = std::make_unique<TJavaSyn>();
    model.SetHighLighter(java.get());
    EXPECT_EQ(changed, 1);
    EXPECT_NE(model.Lines().StartState(1), model.Lines().StartState(2)); // the comment runs on
    model.ExecuteCommand(ecWordRight);
    EXPECT_EQ(model.Caret(), (TextPos { 0, 8 })); // "$" is a Java word character

    // Flipping the bit makes this a real change whatever the default style is.
    java->CommentAttri().SetStyle(TFontStyles::FromBits(java->CommentAttri().Style().Bits() ^ fsBold));
    EXPECT_EQ(changed, 2);

    java.reset();
    // The model has to learn of the destruction by itself, since nothing here unsets the
    // highlighter; it reports this as one more change.
    EXPECT_EQ(model.HighLighter(), nullptr);
    EXPECT_FALSE(model.HighlighterHasBold());
    EXPECT_EQ(changed, 3);
    model.SetCaret({ 0, 0 });
    model.ExecuteCommand(ecWordRight); // plain text: "$" ends the word
    EXPECT_EQ(model.Caret(), (TextPos { 0, 4 }));
    model.TypeChar('x'); // edits need no highlighter
    EXPECT_EQ(model.Lines().Line(0), "foo$xbar baz");
}

TEST(EditorModelHighlighter, BoldOfAnyAttributeIsSeen)
{
    TJavaSyn java;
    EditorModel model;
    model.SetHighLighter(&java);
    for (int i = 0; i < java.AttributeCount(); ++i)
        java.AttributeAt(i)->SetStyle({});
    EXPECT_FALSE(model.HighlighterHasBold());
    // Only the last attribute becomes bold, so a search that stops before the end would miss it.
    java.AttributeAt(java.AttributeCount() - 1)->SetStyle({ fsItalic, fsBold });
    EXPECT_TRUE(model.HighlighterHasBold());
}

TEST(EditorModelHighlighter, ReassignedHighlighterNoLongerReports)
{
    EditorModel model;
    int changed = 0;
    model.OnHighlighterChanged = [&] { ++changed; };
    TJavaSyn first, second;
    model.SetHighLighter(&first);
    model.SetHighLighter(&second);
    // Forgets the two assignments, leaving only what the detached highlighter might still report.
    changed = 0;
    first.CommentAttri().SetStyle(TFontStyles::FromBits(first.CommentAttri().Style().Bits() ^ fsBold));
    EXPECT_EQ(changed, 0);
    model.SetHighLighter(nullptr);
    second.CommentAttri().SetStyle(TFontStyles::FromBits(second.CommentAttri().Style().Bits() ^ fsBold));
    EXPECT_EQ(changed, 1); // only the assignment itself
}

TEST(EditorModelHighlighter, RangeStatesAfterEditsEqualAFreshPass)
{
    TJavaSyn java;
    EditorModel model;
    model.SetHighLighter(&java);
    model.SetText("class A {\n/** doc\n*/ int x;\n\"s\" /* c */\n}");
    // A fixed seed repeats the same edits on every run, so the step number in a failure message is
    // enough to find it again.
    std::mt19937 random(7);
    // Characters that open, close or escape comments and strings, so that single edits often
    // change the state of many later lines.
    static constexpr char kChars[] = { '/', '*', '"', 'a', ' ', '\\' };
    for (int i = 0; i < 500; ++i) {
        const int line = static_cast<int>(random() % static_cast<unsigned>(model.Lines().Count()));
        model.SetCaret({ line, static_cast<int>(random() % 6) });
        const unsigned op = random() % 4;
        if (op == 0)
            model.ExecuteCommand(ecLineBreak);
        else if (op == 1)
            model.ExecuteCommand(ecDeleteLastChar);
        else
            model.TypeChar(kChars[random() % sizeof kChars]);

        // Gets the finished text in one go and so has no edit history to be wrong about. Both
        // models share one highlighter, so neither may count on the range state the other left in
        // it.
        EditorModel fresh;
        fresh.SetText(model.Text());
        fresh.SetHighLighter(&java);
        for (int l = 0; l < model.Lines().Count(); ++l)
            ASSERT_EQ(model.Lines().StartState(l), fresh.Lines().StartState(l)) << "step " << i << " line " << l;
    }
}

} // namespace
