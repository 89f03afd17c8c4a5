// Regular expressions through the model: what Replace All makes of a text,
// what a walk of finds selects, and patterns that do not compile.

#include "EditorModel.h"
#include "TextSearch.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Runs patterns through EditorModel::SearchText, the one entry for find, replace and replace all,
// and checks the count it returns together with the text, caret, selection and undo state it
// leaves. The replace table gives one text, pattern and replacement per row and the whole text
// expected afterwards. Failures come back in two ways: a pattern that does not compile is an error
// in the result, while a match that gives up throws. The last tests call SearchText repeatedly on
// one model, because each find starts from the caret or selection the one before it left.
struct ReplaceCase {
    const char* name;
    const char* text;
    const char* pattern;
    const char* replacement;
    // Added to soRegex and soReplaceAll, so 0 means a plain replace all that ignores case.
    int options;
    // Counts empty matches too: `a*` in "aab" matches "aa", then nothing before the b, then
    // nothing at the end, which makes 3 and "--b-".
    int found;
    const char* after;
    // Rows with UTF-8 text must name it; by default each byte is one character.
    Encoding encoding = Encoding::Windows1252;
};

// clang-format off
const ReplaceCase kReplaceCases[] = {
    { "groups swap", "key=value\nx=y", "(\\w+)=(\\w+)", "$2=$1", 0, 2, "value=key\ny=x" },
    { "$0 is the match, $$ a dollar", "a1 b22", "\\d+", "[$0$$]", 0, 2, "a[1$] b[22$]" },
    { "a group that took no part is empty", "ab", "(x)?(a)", "<$1|$2>", 0, 1, "<|a>b" },
    { "a lone or unknown $ stands for itself", "ab", "a", "$ $x $", 0, 1, "$ $x $b" },
    { "a group the pattern lacks is empty", "ab", "a", "[$7]", 0, 1, "[]b" },
    { "within one line only", "ab\ncd", "b\\s*c", "-", 0, 0, "ab\ncd" },
    { "^ and $ at every line", "one\ntwo", "^|$", "|", 0, 4, "|one|\n|two|" },
    { "empty matches between characters", "abc", "x*", "-", 0, 4, "-a-b-c-" },
    { "an empty match after a match", "aab", "a*", "-", 0, 3, "--b-" },
    { "empty lines", "\n\n", "^$", "e", 0, 3, "e\ne\ne" },
    { "ignores case unless asked", "Cat cat", "c.t", "d", 0, 2, "d d" },
    { "matches case when asked", "Cat cat", "c.t", "d", soMatchCase, 1, "Cat d" },
    { "whole word passes over parts of words", "cats cat scat", "cat", "dog", soWholeWord, 1, "cats dog scat" },
    { "whole word looks on after a part of a word", "ab a", "a\\w*", "X", soWholeWord, 2, "X X" },
    { "UTF-8 characters are one each", "\xC3\xA9t\xC3\xA9", "^.", "E", soMatchCase, 1, "Et\xC3\xA9", Encoding::Utf8 },
    { "UTF-8 ignores case beyond ASCII", "\xC3\x89T\xC3\x89", "\xC3\xA9t\xC3\xA9", "ok", 0, 1, "ok", Encoding::Utf8 },
    { "an invalid UTF-8 byte matches nothing", "a\xFF" "b", "a.b", "x", 0, 0, "a\xFF" "b", Encoding::Utf8 },
    { "around an invalid UTF-8 byte", "a\xFF" "b", "b", "c", 0, 1, "a\xFF" "c", Encoding::Utf8 },
    { "Windows-1252 bytes are characters", "caf\xE9", "f.$", "F!", 0, 1, "caF!" },
};
// clang-format on

TEST(RegexSearch, ReplaceAllFillsInTheGroupsAndStepsOverEmptyMatches)
{
    for (const ReplaceCase& c : kReplaceCases) {
        SCOPED_TRACE(c.name);
        EditorModel model;
        model.SetEncoding(c.encoding);
        model.SetText(c.text);
        const EditorModel::SearchResult result = model.SearchText(c.pattern, c.replacement, soRegex | soReplaceAll | c.options);
        // Checked apart from the count, since a bad pattern also reports 0 found.
        EXPECT_EQ(result.error, std::nullopt);
        EXPECT_EQ(result.found, c.found);
        EXPECT_EQ(model.Text(), c.after);
    }
}

TEST(RegexSearch, ReplaceAllIsOneUndoStep)
{
    EditorModel model;
    model.SetText("a1\nb2");
    // The two matches lie on different lines, so a step kept per line would need two undos.
    ASSERT_EQ(model.SearchText("(\\w)(\\d)", "$2$1", soRegex | soReplaceAll).found, 2);
    EXPECT_EQ(model.Text(), "1a\n2b");
    model.UndoOne();
    EXPECT_EQ(model.Text(), "a1\nb2");
    // SetText leaves no undo step of its own, so the replacement was the only one.
    EXPECT_FALSE(model.UndoAvailable());
}

// PCRE2's own words, and the character where it stopped (not the byte).
TEST(RegexSearch, AnInvalidPatternIsAnErrorAndChangesNothing)
{
    const struct {
        const char* pattern;
        Encoding encoding;
        const char* message;
        // Counted in characters: the two accented letters and the bracket are five bytes, but the
        // offset is 3.
        std::size_t offset;
    } cases[] = {
        { "a(b", Encoding::Windows1252, "missing closing parenthesis", 3 },
        { "*a", Encoding::Windows1252, "quantifier does not follow a repeatable item", 0 },
        { "\xC3\xA9\xC3\xA9[", Encoding::Utf8, "missing terminating ] for character class", 3 },
        { "ab\\", Encoding::Windows1252, "\\ at end of pattern", 3 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        EditorModel model;
        model.SetEncoding(c.encoding);
        // Holds "*a" literally, so falling back to a plain search for that pattern would find it
        // and move the caret.
        model.SetText("ab(b *a");
        // Away from the start, so that a caret reset to 0:0 would show.
        model.SetCaret({ 0, 1 });
        // Find, replace and replace all must each refuse the pattern in the same way.
        for (const int options : { 0, int { soReplace }, int { soReplaceAll } }) {
            const EditorModel::SearchResult result = model.SearchText(c.pattern, "x", soRegex | options);
            EXPECT_EQ(result.error, (PatternError { c.message, c.offset }));
            EXPECT_EQ(result.found, 0);
        }
        EXPECT_EQ(model.Text(), "ab(b *a");
        EXPECT_EQ(model.Caret(), (TextPos { 0, 1 }));
        EXPECT_FALSE(model.UndoAvailable());
    }
    EditorModel model;
    model.SetText("a(b");
    EXPECT_EQ(model.SearchText("a(b", "", 0).found, 1) << "without soRegex the same text is plain";
}

// A pattern that backtracks without end stops the search with PCRE2's words
// and leaves the text and the caret as they were.
TEST(RegexSearch, APatternThatBacktracksWithoutEndIsAnErrorNotANotFound)
{
    EditorModel model;
    // The "!" keeps `$` from matching after the a's, so the pattern tries ever more ways to split
    // the run between its two plus signs. The run is on the second line, while the caret starts on
    // the first, which has no match.
    const std::string text = "x\n" + std::string(100000, 'a') + "!";
    model.SetText(text);
    for (const int options : { 0, int { soReplaceAll } }) {
        model.SetCaret({ 0, 1 });
        try {
            model.SearchText("(a+)+$", "y", soRegex | options);
            // Reached only if SearchText returns; a result with 0 found would wrongly read as "not
            // there".
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& error) {
            // Thrown, unlike a compile error, because the pattern itself is valid and fails only
            // on this text.
            EXPECT_STREQ(error.what(), "The regular expression cannot be matched here: match limit exceeded");
        }
        EXPECT_EQ(model.Caret(), (TextPos { 0, 1 }));
        EXPECT_EQ(model.Text(), text);
        EXPECT_FALSE(model.UndoAvailable());
    }
}

// Finds one after the other, either way, never stand still on an empty match.
TEST(RegexSearch, RepeatedFindsWalkThroughEmptyMatches)
{
    const struct {
        const char* name;
        const char* pattern;
        int options;
        TextPos start;
        // Where the caret must stand after each find in turn, beginning with the first find from
        // `start`.
        std::vector<TextPos> carets;
    } cases[] = {
        { "line starts down", "^", 0, { 0, 0 }, { { 1, 0 }, { 2, 0 } } },
        { "line ends up", "$", soBackwards, { 2, 2 }, { { 1, 2 }, { 0, 2 } } },
        { "between characters up", "x*", soBackwards, { 0, 2 }, { { 0, 1 }, { 0, 0 } } },
        { "wraps to the first line start", "^", soWrapAround, { 2, 0 }, { { 0, 0 }, { 1, 0 }, { 2, 0 }, { 0, 0 } } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EditorModel model;
        model.SetText("ab\ncd\nef");
        model.SetCaret(c.start);
        for (const TextPos& caret : c.carets) {
            // The match at the caret itself is passed over: `^` from 0:0 goes to 1:0 and then 2:0,
            // not to 0:0 again.
            ASSERT_EQ(model.SearchText(c.pattern, "", soRegex | c.options).found, 1);
            EXPECT_EQ(model.Caret(), caret);
            // Caret and anchor coincide because an empty match selects nothing.
            EXPECT_EQ(model.Anchor(), caret);
        }
        // Without wrapping, the listed carets use up the matches, so one more find must report 0.
        // With wrapping the walk would go round for ever.
        if (!(c.options & soWrapAround)) {
            EXPECT_EQ(model.SearchText(c.pattern, "", soRegex | c.options).found, 0);
        }
    }
}

// Up takes the last of the matches a walk from the line's start finds, ending
// at the caret at the latest; Replace takes a selected match and its groups.
TEST(RegexSearch, FindUpThenReplaceTheSelectedMatch)
{
    EditorModel model;
    model.SetText("x1 x22 x333");
    // Byte 10 lies inside "x333", which spans 7 to 11 and so ends past the caret. The find up must
    // neither take it nor cut it down to "x33", but go back to "x22" at 3 to 6.
    model.SetCaret({ 0, 10 });
    ASSERT_EQ(model.SearchText("x(\\d+)", "", soRegex | soBackwards).found, 1);
    EXPECT_EQ(model.SelectedText(), "x22");
    // Relies on the selection left by the find above. "x22" is replaced with its group, 22, in
    // angle brackets, and then the search goes on downwards, as soBackwards is not given here.
    ASSERT_EQ(model.SearchText("x(\\d+)", "<$1>", soRegex | soReplace).found, 1);
    EXPECT_EQ(model.Text(), "x1 <22> x333");
    EXPECT_EQ(model.SelectedText(), "x333") << "the next match is selected";
}

} // namespace
