/*
 * Sets up a text with a caret or a selection, calls SearchText, and compares the number found, the
 * resulting text and often where the anchor and the caret end up. Most cases sit in tables, and
 * each row gets a fresh model, so no selection or undo step carries over to the next. Further
 * tests search one model several times to see that a search goes on from the match the last one
 * selected. The rest cover wrapping, undo, read-only texts and the change from UTF-8 arguments to
 * the document's own bytes.
 */
#include "EditorModel.h"
#include "TextSearch.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One search from a caret without a selection. found is 0 or 1 for a single search and the number
// of replacements with soReplaceAll; a search that finds nothing must leave the anchor and the
// caret where they were.
struct SearchCase {
    const char* name;
    const char* text;
    TextPos caret;
    const char* find;
    const char* replace;
    int options;
    int found;
    const char* after;
    TextPos anchorAfter;
    TextPos caretAfter;
};

// A match is selected in the direction of the search: backwards from byte 7 of "abc abc" the
// anchor is at 7 and the caret at 4. After replacing all, nothing is selected and the caret is
// behind the last replacement, counted in the new text: "aaa x aaa" without its "aaa" is " x ",
// with the caret at 3.
const SearchCase kCases[] = {
    { "finds forwards and selects", "abc abc", { 0, 0 }, "abc", "", 0, 1, "abc abc", { 0, 0 }, { 0, 3 } },
    { "starts at the caret", "abc abc", { 0, 1 }, "abc", "", 0, 1, "abc abc", { 0, 4 }, { 0, 7 } },
    { "does not wrap around", "abc abc", { 0, 5 }, "abc", "", 0, 0, "abc abc", { 0, 5 }, { 0, 5 } },
    { "backwards leaves the caret at the start", "abc abc", { 0, 7 }, "abc", "", soBackwards, 1, "abc abc", { 0, 7 },
        { 0, 4 } },
    { "ignores case unless asked", "x ABC", { 0, 0 }, "abc", "", 0, 1, "x ABC", { 0, 2 }, { 0, 5 } },
    { "matches case when asked", "x ABC", { 0, 0 }, "abc", "", soMatchCase, 0, "x ABC", { 0, 0 }, { 0, 0 } },
    { "whole words only", "abcd abc", { 0, 0 }, "abc", "", soWholeWord, 1, "abcd abc", { 0, 5 }, { 0, 8 } },
    { "across lines", "x\ny abc", { 0, 1 }, "abc", "", 0, 1, "x\ny abc", { 1, 2 }, { 1, 5 } },
    { "an empty find text finds nothing", "abc", { 0, 0 }, "", "z", soReplaceAll, 0, "abc", { 0, 0 }, { 0, 0 } },
    { "replaces one match and selects the replacement", "a x a", { 0, 0 }, "a", "bb", soReplace, 1, "bb x a",
        { 0, 0 }, { 0, 2 } },
    { "replace finds nothing before the caret", "a x", { 0, 1 }, "a", "b", soReplace, 0, "a x", { 0, 1 }, { 0, 1 } },
    { "replaces all to the end", "a a\na", { 0, 0 }, "a", "bb", soReplace | soReplaceAll, 3, "bb bb\nbb", { 1, 2 },
        { 1, 2 } },
    { "replaces all after the caret only", "a a a", { 0, 2 }, "a", "bb", soReplace | soReplaceAll, 2, "a bb bb",
        { 0, 7 }, { 0, 7 } },
    { "replaces all by a shorter text", "aaa x aaa", { 0, 0 }, "aaa", "", soReplaceAll, 2, " x ", { 0, 3 }, { 0, 3 } },
    { "replaces all with line breaks", "xa a\na", { 0, 0 }, "a", "1\n2", soReplaceAll, 3, "x1\n2 1\n2\n1\n2", { 4, 1 },
        { 4, 1 } },
    { "replaces all whole words only", "ab a ba a", { 0, 0 }, "a", "Z", soReplaceAll | soWholeWord, 2, "ab Z ba Z",
        { 0, 9 }, { 0, 9 } },
};

TEST(EditorModelSearch, FindsAndReplacesFromTheCaret)
{
    for (const SearchCase& c : kCases) {
        EditorModel model;
        model.SetText(c.text);
        model.SetCaret(c.caret);
        EXPECT_EQ(model.SearchText(c.find, c.replace, c.options).found, c.found) << c.name;
        EXPECT_EQ(model.Text(), c.after) << c.name;
        EXPECT_EQ(model.Anchor(), c.anchorAfter) << c.name;
        EXPECT_EQ(model.Caret(), c.caretAfter) << c.name;
        // Setting the text leaves the model unmodified, and finding alone must too. Only a
        // replacement that took place makes it dirty.
        EXPECT_EQ(model.DirtyFlag(), c.found > 0 && (c.options & (soReplace | soReplaceAll)) != 0) << c.name;
    }
}

TEST(EditorModelSearch, RepeatedFindsWalkToTheEndAndBackToTheStart)
{
    EditorModel model;
    model.SetText("ab\nab ab");
    int forwards = 0;
    // Ends because each search starts behind the match just selected and does not wrap. The
    // failing fourth search keeps the last match selected, which the way back depends on.
    while (model.SearchText("ab", "", 0).found == 1)
        ++forwards;
    EXPECT_EQ(forwards, 3);
    int backwards = 0;
    while (model.SearchText("ab", "", soBackwards).found == 1)
        ++backwards;
    // The selected third match is stepped over, leaving the second and the first.
    EXPECT_EQ(backwards, 2) << "the last match found forwards is not found again";
    EXPECT_EQ(model.Caret(), (TextPos { 0, 0 }));
}

// A selected match is stepped over whichever way it was selected; any other
// selection leaves the search at the caret.
TEST(EditorModelSearch, ASearchStartsBeyondTheSelectedMatch)
{
    // In "ab ab ab", bytes 3 to 5 are a match: backwards goes on from 3 and finds 0 to 2, forwards
    // from 5 and finds 6 to 8. Bytes 2 to 5 are " ab", no match, so the backward search starts at
    // the caret and finds the "ab" inside the selection.
    const struct {
        const char* name;
        TextPos anchor, caret;
        int options;
        TextPos anchorAfter, caretAfter;
    } cases[] = {
        { "backwards from a match selected forwards", { 0, 3 }, { 0, 5 }, soBackwards, { 0, 2 }, { 0, 0 } },
        { "forwards from a match selected backwards", { 0, 5 }, { 0, 3 }, 0, { 0, 6 }, { 0, 8 } },
        { "backwards from another selection", { 0, 2 }, { 0, 5 }, soBackwards, { 0, 5 }, { 0, 3 } },
        { "forwards from another selection", { 0, 6 }, { 0, 3 }, 0, { 0, 3 }, { 0, 5 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EditorModel model;
        model.SetText("ab ab ab");
        model.Select(c.anchor, c.caret);
        EXPECT_EQ(model.SearchText("ab", "", c.options).found, 1);
        EXPECT_EQ(model.Anchor(), c.anchorAfter);
        EXPECT_EQ(model.Caret(), c.caretAfter);
    }
}

// Wrapping: a search that finds nothing towards one end goes on from the
// other, and says so; one that finds something on its way does not wrap.
TEST(EditorModelSearch, WrapAroundGoesOnFromTheOtherEnd)
{
    // wrapped is true only if the match came from beyond the end. A lone selected match is found
    // again by going all the way round. Replacing all covers the whole text from any caret and
    // does not count as wrapped, and finding nothing leaves it false with the selection unchanged.
    const struct {
        const char* name;
        const char* text;
        TextPos anchor, caret;
        const char* find;
        const char* replace;
        int options;
        int found;
        bool wrapped;
        const char* after;
        TextPos anchorAfter, caretAfter;
    } cases[] = {
        { "down from beyond the last", "ab x\nab", { 1, 1 }, { 1, 1 }, "ab", "", 0, 1, true, "ab x\nab", { 0, 0 }, { 0, 2 } },
        { "up from before the first", "ab x\nab", { 0, 1 }, { 0, 1 }, "ab", "", soBackwards, 1, true, "ab x\nab", { 1, 2 }, { 1, 0 } },
        { "no wrap while a match lies ahead", "ab x\nab", { 0, 1 }, { 0, 1 }, "ab", "", 0, 1, false, "ab x\nab", { 1, 0 }, { 1, 2 } },
        { "the one match, selected, found again", "ab x", { 0, 0 }, { 0, 2 }, "ab", "", 0, 1, true, "ab x", { 0, 0 }, { 0, 2 } },
        { "replace wraps to the first", "ab x\nab", { 1, 1 }, { 1, 1 }, "ab", "Z", soReplace, 1, true, "Z x\nab", { 0, 0 }, { 0, 1 } },
        { "replace all takes the whole text", "ab x\nab", { 1, 1 }, { 1, 1 }, "ab", "Z", soReplaceAll, 2, false, "Z x\nZ", { 1, 1 }, { 1, 1 } },
        { "nothing anywhere", "ab x\nab", { 1, 1 }, { 1, 1 }, "abc", "", 0, 0, false, "ab x\nab", { 1, 1 }, { 1, 1 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EditorModel model;
        model.SetText(c.text);
        model.Select(c.anchor, c.caret);
        // Every row wraps; its own options are added to that.
        const EditorModel::SearchResult result = model.SearchText(c.find, c.replace, soWrapAround | c.options);
        EXPECT_EQ(result.found, c.found);
        EXPECT_EQ(result.wrapped, c.wrapped);
        EXPECT_EQ(model.Text(), c.after);
        EXPECT_EQ(model.Anchor(), c.anchorAfter);
        EXPECT_EQ(model.Caret(), c.caretAfter);
    }
}

TEST(EditorModelSearch, ReplaceAllIsOneUndoStep)
{
    EditorModel model;
    model.SetText("a b a\nb a");
    ASSERT_EQ(model.SearchText("a", "xyz", soReplaceAll).found, 3);
    EXPECT_EQ(model.Text(), "xyz b xyz\nb xyz");
    // One undo takes back all three replacements on both lines. None is left after it, so setting
    // the text is not an undo step either.
    model.UndoOne();
    EXPECT_EQ(model.Text(), "a b a\nb a");
    EXPECT_FALSE(model.UndoAvailable());
    model.RedoOne();
    EXPECT_EQ(model.Text(), "xyz b xyz\nb xyz");
}

TEST(EditorModelSearch, ReadOnlyFindsButReplacesNothing)
{
    EditorModel model;
    model.SetText("a a");
    model.SetReadOnly(true);
    // A refused replacement reports 0 although the text has matches, so the count tells what was
    // done. A plain find changes nothing and still works.
    EXPECT_EQ(model.SearchText("a", "b", soReplaceAll).found, 0);
    EXPECT_EQ(model.SearchText("a", "b", soReplace).found, 0);
    EXPECT_EQ(model.SearchText("a", "", 0).found, 1);
    EXPECT_EQ(model.Text(), "a a");
}

// The texts come as UTF-8 and are searched for and written as the document's
// bytes; a character the document has no bytes for finds and replaces nothing.
TEST(EditorModelSearch, TextsAreUtf8AndBecomeTheDocumentsBytes)
{
    // The escapes in text and after are bytes in the row's encoding, those in find and replace are
    // UTF-8. In Windows-1252 "é" is E9, "É" is C9 and the euro sign is 80. The text "a?b" would
    // wrongly match if a character without a byte became a question mark, and "cat cat" would turn
    // into "d?g d?g".
    const struct {
        const char* name;
        Encoding encoding;
        const char* text;
        const char* find;
        const char* replace;
        int options;
        int found;
        const char* after;
    } cases[] = {
        { "an accent finds its byte", Encoding::Windows1252, "caf\xE9 caf\xC9", "\xC3\xA9", "", soMatchCase, 1, "caf\xE9 caf\xC9" },
        { "an accent replaced by its byte", Encoding::Windows1252, "cafe", "e", "\xC3\xA9", soReplace, 1, "caf\xE9" },
        { "a Windows-1252 document's case pairs", Encoding::Windows1252, "x \xC9t\xC9", "\xC3\xA9t\xC3\xA9", "\xE2\x82\xAC", soReplaceAll, 1, "x \x80" },
        { "no byte for the find text", Encoding::Windows1252, "a?b", "\xCE\xA9", "", 0, 0, "a?b" },
        { "no byte for the replacement", Encoding::Windows1252, "cat cat", "cat", "d\xCE\xA9g", soReplaceAll, 0, "cat cat" },
        { "UTF-8 as it is", Encoding::Utf8, "caf\xC3\xA9", "\xC3\x89", "\xCE\xA9", soReplace, 1, "caf\xCE\xA9" },
        { "UTF-8 has bytes for everything", Encoding::Utf8, "cat cat", "cat", "d\xCE\xA9g", soReplaceAll, 2, "d\xCE\xA9g d\xCE\xA9g" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EditorModel model;
        // Set before the text, so the bytes that follow are taken in this encoding.
        model.SetEncoding(c.encoding);
        model.SetText(c.text);
        EXPECT_EQ(model.SearchText(c.find, c.replace, c.options).found, c.found);
        EXPECT_EQ(model.Text(), c.after);
    }
}

TEST(EditorModelSearch, UnwritableInNamesTheFirstCharacterWithoutBytes)
{
    EditorModel model;
    model.SetEncoding(Encoding::Windows1252);
    EXPECT_EQ(model.UnwritableIn("d\xC3\xA9\xE2\x82\xAC"), std::nullopt) << "é and € have bytes";
    // Neither the Greek letter nor the Chinese one has a byte in Windows-1252, and the first of
    // them is reported. The same text in UTF-8 below gives nothing, as UTF-8 can write both.
    EXPECT_EQ(model.UnwritableIn("a\xCE\xA9\xE4\xB8\xAD"), U'\u03A9');
    model.SetEncoding(Encoding::Utf8);
    EXPECT_EQ(model.UnwritableIn("a\xCE\xA9\xE4\xB8\xAD"), std::nullopt);
}

} // namespace
