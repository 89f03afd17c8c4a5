/*
 * Checks text search over a LineBuffer: findMatch for the next match from a caret, findAllFrom for
 * those a replace-all takes, and isMatch for one given range. Tables of single cases run first in
 * Windows-1252 and then in UTF-8, followed by repeated searches and all pairs of single bytes. The
 * last tests compare the search with slow reference searches on random lines. There every match is
 * listed by trying each place, expectedFrom derives from the list what a caret and its options
 * should give, and the real functions must agree. Patterns, options and word characters are passed
 * in with each call, so the tests share only constants and helpers.
 */
#include "TextSearch.h"

#include "Languages.h"
#include "TextFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

// For failure messages; local to this file.
static std::ostream& operator<<(std::ostream& out, const TextPos& p) { return out << p.line << ':' << p.byte; }
// Prints on(1, 3, 6) as 1:3-1:6.
static std::ostream& operator<<(std::ostream& out, const TextRange& r) { return out << r.start << '-' << r.end; }

namespace {

// Makes `lines` the whole content of the buffer, whatever it held before.
void fill(LineBuffer& buffer, const std::vector<std::string>& lines)
{
    std::vector<TextLine> views;
    for (const std::string& line : lines)
        views.push_back({ line, LineBreak::Lf });
    // One line is still there after everything is erased. The new lines go in behind it, and then
    // it is removed itself; without the last step each text would start with an extra empty line.
    buffer.EraseLines(0, buffer.Count());
    buffer.InsertLines(1, views);
    buffer.EraseLines(0, 1);
}

// ASCII letters, digits and the underscore. Bytes from 128 are left out, so in Windows-1252 an
// accented letter does not stop a whole word: "\xE9" "foo" has the word foo at 1 to 4.
TCharSet plainWordChars()
{
    TCharSet chars;
    for (int c = 0; c < 256; ++c)
        chars[static_cast<std::size_t>(c)] = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
    return chars;
}

// Taken from the real highlighter, where $ belongs to identifiers; the WordDollarJava case rests
// on that.
TCharSet javaIdentChars() { return makeHighlighter("java")->IdentChars(); }

// Word characters of a highlighter that keeps the base class's: every code from 33.
TCharSet everyPrintable()
{
    // Parentheses and all bytes from 128 count as word characters here, while the space and the
    // control codes do not. In "(foo) foo" only the second foo is then a whole word.
    TCharSet chars;
    for (int c = 33; c < 256; ++c)
        chars.set(static_cast<std::size_t>(c));
    return chars;
}

const TextCodec& k1252 = codecOf(Encoding::Windows1252);

// A range within one line. Lines and bytes count from 0 and the end is the byte after the last
// one: in "xx foo" the word foo is 3 to 6.
TextRange on(int line, int start, int end) { return { { line, start }, { line, end } }; }

// Names the set of word characters a case wants; wordsOf turns the name into the set.
enum class Words {
    Plain,
    Java,
    Printable
};

// One call of findMatch and its result. The last two fields have defaults, so most rows can stop
// at `expected`.
struct Case {
    const char* name;
    std::vector<std::string> lines;
    // The caret. It may lie beyond the end of its line or beyond the last line.
    TextPos from;
    // Bytes in the encoding of the case. The tables cut a literal after an escape, as in "\xC9"
    // "COLE", because a hex escape would otherwise take the C as another of its digits.
    std::string pattern;
    int options;
    // Empty where nothing may be found.
    std::optional<TextRange> expected;
    Words words = Words::Plain;
    Encoding encoding = Encoding::Windows1252;
};

// The sets are built on the first call, so the highlighter is not needed while the tables are set
// up at program start. They live until exit, which keeps the returned references valid.
const TCharSet& wordsOf(Words words)
{
    static const TCharSet plain = plainWordChars();
    static const TCharSet java = javaIdentChars();
    static const TCharSet printable = everyPrintable();
    return words == Words::Plain ? plain : words == Words::Java ? java
                                                                : printable;
}

constexpr int kBack = soBackwards;
constexpr int kCase = soMatchCase;
constexpr int kWord = soWholeWord;
const std::optional<TextRange> kNone;

// clang-format off
const std::vector<Case> kCases = {
    // Forwards: a match at or after the caret, never before it.
    { "LaterLine", { "abc", "xx foo yy foo" }, { 0, 0 }, "foo", 0, on(1, 3, 6) },
    { "AtTheCaret", { "xx foo yy foo" }, { 0, 3 }, "foo", 0, on(0, 3, 6) },
    { "CaretInsideAMatch", { "xx foo yy foo" }, { 0, 4 }, "foo", 0, on(0, 10, 13) },
    { "NoWrapForwards", { "foo", "foo bar" }, { 1, 1 }, "foo", 0, kNone },
    { "StartOfText", { "foo bar", "foo" }, { 0, 0 }, "foo", 0, on(0, 0, 3) },
    { "EndOfText", { "a", "bar foo" }, { 0, 0 }, "foo", 0, on(1, 4, 7) },
    { "WholeLine", { "", "foo" }, { 0, 0 }, "foo", 0, on(1, 0, 3) },
    { "LongerThanEveryLine", { "fo", "o" }, { 0, 0 }, "foo", 0, kNone },
    { "LineBreakInPattern", { "foo", "bar" }, { 0, 0 }, "foo\nbar", 0, kNone },
    { "EmptyPattern", { "foo" }, { 0, 0 }, "", 0, kNone },
    { "EmptyPatternBackwards", { "foo" }, { 0, 3 }, "", kBack, kNone },

    // Backwards: the last match that ends at or before the caret.
    { "BackFromEnd", { "foo foo" }, { 0, 7 }, "foo", kBack, on(0, 4, 7) },
    { "BackFromStartOfMatch", { "foo foo" }, { 0, 4 }, "foo", kBack, on(0, 0, 3) },
    { "BackFromInsideMatch", { "foo foo" }, { 0, 6 }, "foo", kBack, on(0, 0, 3) },
    { "BackToEarlierLine", { "foo", "bar", "" }, { 2, 0 }, "foo", kBack, on(0, 0, 3) },
    { "BackEndOfLine", { "x foo", "bar" }, { 1, 1 }, "foo", kBack, on(0, 2, 5) },
    { "NoWrapBackwards", { "bar foo", "foo" }, { 0, 3 }, "foo", kBack, kNone },

    // Letter case, Windows-1252 letters included.
    { "IgnoresCase", { "xFOO" }, { 0, 0 }, "foo", 0, on(0, 1, 4) },
    { "IgnoresCaseOfPattern", { "xx foo" }, { 0, 0 }, "FoO", 0, on(0, 3, 6) },
    { "CaseShiftsOverMixedText", { "xxABCDEFGH" }, { 0, 0 }, "cdefgh", 0, on(0, 4, 10) },
    { "CaseShiftsBackwards", { "ABCDEFGHxx" }, { 0, 10 }, "abcdef", kBack, on(0, 0, 6) },
    { "MatchCase", { "FOO Foo foo" }, { 0, 0 }, "foo", kCase, on(0, 8, 11) },
    { "MatchCaseNone", { "FOO Foo" }, { 0, 0 }, "foo", kCase, kNone },
    { "MatchCaseBackwards", { "Foo foo FOO" }, { 0, 11 }, "foo", kCase | kBack, on(0, 4, 7) },
    { "AccentedIgnoringCase", { "l'\xC9" "COLE" }, { 0, 0 }, "\xE9" "cole", 0, on(0, 2, 7) },
    { "AccentedMatchCase", { "l'\xC9" "COLE" }, { 0, 0 }, "\xE9" "cole", kCase, kNone },
    { "CaronLetters", { "\x8A\x8C\x8E\x9F" }, { 0, 0 }, "\x9A\x9C\x9E\xFF", 0, on(0, 0, 4) },
    { "TimesIsNoLetter", { "2\xD7" "3" }, { 0, 0 }, "2\xF7" "3", 0, kNone },
    { "SharpSHasNoUpperCase", { "\xDF" }, { 0, 0 }, "\xFF", 0, kNone },
    { "PunctuationBesideLetters", { "@[`{" }, { 0, 0 }, "`{", 0, on(0, 2, 4) },

    // Whole words.
    { "WordSkipsPartOfWord", { "foobar barfoo foo" }, { 0, 0 }, "foo", kWord, on(0, 14, 17) },
    { "WordAtLineStart", { "foo bar" }, { 0, 0 }, "foo", kWord, on(0, 0, 3) },
    { "WordAtLineEnd", { "bar foo" }, { 0, 0 }, "foo", kWord, on(0, 4, 7) },
    { "WordIsWholeLine", { "foo" }, { 0, 0 }, "foo", kWord, on(0, 0, 3) },
    { "WordNextToUnderscore", { "_foo foo_ foo" }, { 0, 0 }, "foo", kWord, on(0, 10, 13) },
    { "WordNextToDigits", { "1foo foo2 foo" }, { 0, 0 }, "foo", kWord, on(0, 10, 13) },
    { "WordBesidePunctuation", { "x(foo)" }, { 0, 0 }, "foo", kWord, on(0, 2, 5) },
    { "WordNone", { "foobar", "xfoo" }, { 0, 0 }, "foo", kWord, kNone },
    { "WordBackwards", { "foo foobar" }, { 0, 10 }, "foo", kWord | kBack, on(0, 0, 3) },
    { "WordDollarPlain", { "$foo" }, { 0, 0 }, "foo", kWord, on(0, 1, 4) },
    { "WordDollarJava", { "$foo foo" }, { 0, 0 }, "foo", kWord, on(0, 5, 8), Words::Java },
    { "WordParenthesisPlain", { "(foo) foo" }, { 0, 0 }, "foo", kWord, on(0, 1, 4) },
    { "WordParenthesisPrintable", { "(foo) foo" }, { 0, 0 }, "foo", kWord, on(0, 6, 9), Words::Printable },
    { "WordAccentedPrintable", { "\xE9" "foo foo" }, { 0, 0 }, "foo", kWord, on(0, 5, 8), Words::Printable },
    { "WordAccentedPlain", { "\xE9" "foo" }, { 0, 0 }, "foo", kWord, on(0, 1, 4) },

    // Candidates that overlap.
    { "OverlapFirst", { "aaa" }, { 0, 0 }, "aa", 0, on(0, 0, 2) },
    { "OverlapFromInside", { "aaa" }, { 0, 1 }, "aa", 0, on(0, 1, 3) },
    { "OverlapBackwards", { "aaa" }, { 0, 3 }, "aa", kBack, on(0, 1, 3) },
    { "OverlapWholeWord", { "aaa aa" }, { 0, 0 }, "aa", kWord, on(0, 4, 6) },
    { "OverlapWholeWordBackwards", { "aa aaa" }, { 0, 6 }, "aa", kWord | kBack, on(0, 0, 2) },
    { "RepeatsInPattern", { "abababac" }, { 0, 0 }, "ababac", 0, on(0, 2, 8) },

    // The caret past a line's end stands at that end.
    { "BeyondEndForwards", { "foo", "foo" }, { 0, 50 }, "foo", 0, on(1, 0, 3) },
    { "BeyondEndBackwards", { "foo", "foo" }, { 0, 50 }, "foo", kBack, on(0, 0, 3) },
    { "BeyondEndOfEmptyLine", { "", "foo" }, { 0, 9 }, "foo", 0, on(1, 0, 3) },
    { "PastLastLineBackwards", { "foo" }, { 5, 0 }, "foo", kBack, on(0, 0, 3) },
    { "PastLastLineForwards", { "foo" }, { 5, 0 }, "foo", 0, kNone },

    // NUL is a byte like any other.
    { "NulInLine", { std::string("a\0foo", 5) }, { 0, 0 }, "foo", 0, on(0, 2, 5) },
    { "NulInPattern", { std::string("a\0foo\0b", 7) }, { 0, 0 }, std::string("o\0b", 3), 0, on(0, 4, 7) },
    { "NulIsNoWordChar", { std::string("\0foo\0", 5) }, { 0, 0 }, "foo", kWord, on(0, 1, 4) },

    // Bits without effect here.
    { "IgnoredBits", { "foo", "x foo" }, { 1, 0 }, "foo", soEntireScope | soSelectedOnly | soPrompt | soReplace, on(1, 2, 5) },
};
// clang-format on

class FindMatch : public testing::TestWithParam<Case> { };

// Forwards, a match must start at or after the caret: from 4 in "xx foo yy foo" the one at 3 is
// passed over and 10 to 13 is found. Backwards, it must end at or before the caret: from 6 in "foo
// foo" the one at 4 to 7 reaches too far, so 0 to 3 is found. Neither direction wraps around at
// the end of the text.
TEST_P(FindMatch, Case)
{
    const Case& c = GetParam();
    LineBuffer buffer;
    fill(buffer, c.lines);
    EXPECT_EQ(findMatch(buffer, c.from, c.pattern, c.options, wordsOf(c.words), codecOf(c.encoding)), c.expected);
}

// Serves both tables. A name such as AccentedIgnoringCase may stand in each of them, since the two
// suites have different prefixes.
std::string caseName(const testing::TestParamInfo<Case>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(TextSearch, FindMatch, testing::ValuesIn(kCases), caseName);

// The same searches in a UTF-8 document: case folds character by character,
// so a match may be longer or shorter than the pattern, and is always whole
// characters. (E9 alone is an invalid byte; "\xC3\xA9" is é, "\xC3\x89" É.)
std::vector<Case> inUtf8(std::vector<Case> cases)
{
    // Sets the encoding for the whole table, so that its rows can leave it out.
    for (Case& c : cases)
        c.encoding = Encoding::Utf8;
    return cases;
}

// Offsets are bytes, not characters. In the AccentedBackwards row the first word takes 0 to 6 and
// the second 7 to 13, so a caret at 13 finds the second and a caret at 12 the first.
// LongerFormInText looks for the two bytes of ß and finds the three of its capital, at 1 to 4. The
// Kelvin sign is not matched by K, though Unicode folds it to k: a character beyond ASCII does not
// match an ASCII letter.
const std::vector<Case> kUtf8Cases = inUtf8({
    { "AccentedIgnoringCase", { "l'\xC3\x89"
                                "COLE" },
        { 0, 0 }, "\xC3\xA9"
                  "cole",
        0, on(0, 2, 8) },
    { "AccentedMatchCase", { "l'\xC3\x89"
                             "COLE" },
        { 0, 0 }, "\xC3\xA9"
                  "cole",
        kCase, kNone },
    { "AccentedBackwards", { "\xC3\x89"
                             "COLE \xC3\xA9"
                             "cole" },
        { 0, 13 }, "\xC3\x89"
                   "cole",
        kBack, on(0, 7, 13) },
    { "AccentedBackwardsBeforeTheCaret", { "\xC3\x89"
                                           "COLE \xC3\xA9"
                                           "cole" },
        { 0, 12 }, "\xC3\x89"
                   "cole",
        kBack, on(0, 0, 6) },
    { "GreekWithFinalSigma", { "x \xCE\x9F\xCE\x94\xCE\x9F\xCE\xA3" }, { 0, 0 }, "\xCE\xBF\xCE\xB4\xCE\xBF\xCF\x82", 0, on(0, 2, 10) },
    { "LongerFormInText", { "X\xE1\xBA\x9E" }, { 0, 0 }, "\xC3\x9F", 0, on(0, 1, 4) }, // capital sharp s, three bytes
    { "LongerFormBackwards", { "\xE1\xBA\x9E \xE1\xBA\x9E" }, { 0, 7 }, "\xC3\x9F", kBack, on(0, 4, 7) },
    { "ShorterFormInText", { "a\xC3\x9F" }, { 0, 0 }, "A\xE1\xBA\x9E", 0, on(0, 0, 3) },
    { "SharpSIsNotSS", { "STRASSE" }, { 0, 0 }, "stra\xC3\x9F"
                                                "e",
        0, kNone },
    { "InvalidByteIsNoAccent", { "\xE9t \xC3\xA9T" }, { 0, 0 }, "\xC3\xA9t", 0, on(0, 3, 6) },
    { "InvalidByteIsNoReplacementCharacter", { "\xFF \xEF\xBF\xBD" }, { 0, 0 }, "\xEF\xBF\xBD", 0, on(0, 2, 5) },
    { "KelvinSignKeepsItsCase", { "\xE2\x84\xAA k" }, { 0, 0 }, "K", 0, on(0, 4, 5) },
    { "CjkWithoutAsciiPart", { "abc", "x\xE4\xB8\xAD\xE6\x96\x87y" }, { 0, 0 }, "\xE4\xB8\xAD\xE6\x96\x87", 0, on(1, 1, 7) },
    { "CjkBackwards", { "\xE4\xB8\xAD", "ab" }, { 1, 2 }, "\xE4\xB8\xAD", kBack, on(0, 0, 3) },
    { "AsciiPatternBesideAccents", { "\xC3\xA9"
                                     "Foo" },
        { 0, 0 }, "foo", 0, on(0, 2, 5) },
    { "NoMatchBeforeTheCaret", { "\xC3\xA9\xC3\xA9"
                                 "a" },
        { 0, 2 }, "\xC3\xA9\xC3\xA9"
                  "a",
        0, kNone },
    { "AnchorInMidPattern", { "\xC3\xA0 la \xC3\x80 LA" }, { 0, 1 }, "\xC3\xA0 la", 0, on(0, 6, 11) },

    // Whole words: letters and digits beyond ASCII are word characters.
    { "WordAccentedLetter", { "caf\xC3\xA9 caf" }, { 0, 0 }, "caf", kWord, on(0, 6, 9) },
    { "WordAccentedLetterMatchCase", { "\xC3\xA9"
                                       "caf caf" },
        { 0, 0 }, "caf", kWord | kCase, on(0, 6, 9) },
    { "WordBesideCjk", { "\xE6\x97\xA5\xE6\x9C\xAC \xE6\x9C\xAC" }, { 0, 0 }, "\xE6\x9C\xAC", kWord, on(0, 7, 10) },
    { "WordBesideGuillemets", { "\xC2\xAB"
                                "foo\xC2\xBB" },
        { 0, 0 }, "foo", kWord, on(0, 2, 5) },
    { "WordBesideInvalidByte", { "\xE9"
                                 "foo" },
        { 0, 0 }, "foo", kWord, on(0, 1, 4) },
    { "WordAccentedPattern", { "\xC3\xA9t\xC3\xA9s \xC3\x89T\xC3\x89" }, { 0, 0 }, "\xC3\xA9t\xC3\xA9", kWord, on(0, 7, 12) },
});

// Runs the same test body as the first table; the codec comes from the case.
INSTANTIATE_TEST_SUITE_P(TextSearchUtf8, FindMatch, testing::ValuesIn(kUtf8Cases), caseName);

const TextCodec& kUtf8 = codecOf(Encoding::Utf8);

TEST(TextSearch, Utf8MatchesOfAnotherLengthAreFoundAndCheckedWhole)
{
    LineBuffer buffer;
    // Two capital sharp s of three bytes each, then a small one of two bytes on its own line. The
    // two-byte pattern must give ranges of 3, 3 and 2 bytes.
    fill(buffer, { "\xE1\xBA\x9E\xE1\xBA\x9E", "\xC3\x9F" });
    const TCharSet words = plainWordChars();
    EXPECT_EQ(findAllFrom(buffer, { 0, 0 }, "\xC3\x9F", 0, words, kUtf8), (std::vector<TextRange> { on(0, 0, 3), on(0, 3, 6), on(1, 0, 2) }));
    EXPECT_TRUE(isMatch(buffer, on(0, 3, 6), "\xC3\x9F", 0, words, kUtf8));
    EXPECT_FALSE(isMatch(buffer, on(0, 3, 5), "\xC3\x9F", 0, words, kUtf8)) << "half a character";
    EXPECT_FALSE(isMatch(buffer, on(0, 4, 6), "\xC3\x9F", 0, words, kUtf8)) << "from inside a character";
    // The capital form equals the small one only when case is ignored.
    EXPECT_FALSE(isMatch(buffer, on(0, 0, 3), "\xC3\x9F", soMatchCase, words, kUtf8));
}

// What repeated Find does: forwards the caret goes to a match's end, backwards to
// its start, and either way the next search finds the next match, not the same.
std::vector<TextRange> walk(const LineBuffer& buffer, TextPos from, std::string_view pattern, int options)
{
    std::vector<TextRange> found;
    while (const auto match = findMatch(buffer, from, pattern, options, plainWordChars(), k1252)) {
        found.push_back(*match);
        // The match's near edge in the direction of the search becomes the next caret, so a match
        // just found cannot be found again.
        from = (options & soBackwards) ? match->start : match->end;
        // A search that stood still would loop without end; stopping after 21 matches turns that
        // into a failed comparison.
        if (found.size() > 20)
            break;
    }
    return found;
}

TEST(TextSearch, RepeatedFindsWalkThroughEveryMatch)
{
    LineBuffer buffer;
    fill(buffer, { "ab ab", "", "xab", "ab" });
    const std::vector<TextRange> forwards = { on(0, 0, 2), on(0, 3, 5), on(2, 1, 3), on(3, 0, 2) };
    EXPECT_EQ(walk(buffer, { 0, 0 }, "ab", 0), forwards);
    // Going back from the end must meet the same matches in reverse order.
    const std::vector<TextRange> backwards(forwards.rbegin(), forwards.rend());
    EXPECT_EQ(walk(buffer, { 3, 2 }, "ab", soBackwards), backwards);

    // Matches that overlap the last one are passed over. Forwards the caret moves from 0 to 2, so
    // the match at 1 is not reported; backwards it moves from 4 to 2, with the same two matches in
    // the other order.
    fill(buffer, { "aaaa" });
    EXPECT_EQ(walk(buffer, { 0, 0 }, "aa", 0), (std::vector<TextRange> { on(0, 0, 2), on(0, 2, 4) }));
    EXPECT_EQ(walk(buffer, { 0, 4 }, "aa", soBackwards), (std::vector<TextRange> { on(0, 2, 4), on(0, 0, 2) }));
}

TEST(TextSearch, FindAllTakesEveryMatchAfterTheCaretWithoutOverlap)
{
    LineBuffer buffer;
    fill(buffer, { "foo foo", "x", "foofoo FOO", "aaaaa" });
    const TCharSet words = plainWordChars();
    // The caret at 1 is inside the first foo, which is therefore left out. The two halves of
    // "foofoo" touch without overlapping, so both are taken.
    EXPECT_EQ(findAllFrom(buffer, { 0, 1 }, "foo", 0, words, k1252), (std::vector<TextRange> { on(0, 4, 7), on(2, 0, 3), on(2, 3, 6), on(2, 7, 10) }));
    // Match case drops the FOO at 7. The soReplaceAll bit makes no difference to what is found.
    EXPECT_EQ(findAllFrom(buffer, { 0, 1 }, "foo", soMatchCase | soReplaceAll, words, k1252), (std::vector<TextRange> { on(0, 4, 7), on(2, 0, 3), on(2, 3, 6) }));
    // In "foofoo" each half has a letter of the other next to it, so neither is a whole word.
    EXPECT_EQ(findAllFrom(buffer, { 0, 0 }, "foo", soWholeWord, words, k1252), (std::vector<TextRange> { on(0, 0, 3), on(0, 4, 7), on(2, 7, 10) }));
    // Replace all runs forwards whatever the direction bit says.
    EXPECT_EQ(findAllFrom(buffer, { 2, 7 }, "foo", soBackwards, words, k1252), (std::vector<TextRange> { on(2, 7, 10) }));
    // Five letters give two pairs, 0 to 2 and 2 to 4; the last letter is left alone.
    EXPECT_EQ(findAllFrom(buffer, { 3, 0 }, "aa", 0, words, k1252), (std::vector<TextRange> { on(3, 0, 2), on(3, 2, 4) }));
    // A caret at 99 stands at the end of its line, so the search goes on with the next one.
    EXPECT_EQ(findAllFrom(buffer, { 0, 99 }, "x", 0, words, k1252), (std::vector<TextRange> { on(1, 0, 1) }));
    EXPECT_TRUE(findAllFrom(buffer, { 0, 0 }, "", 0, words, k1252).empty());
    EXPECT_TRUE(findAllFrom(buffer, { 3, 5 }, "foo", 0, words, k1252).empty());
}

// isMatch answers for the given range alone and does not search: too short, too long, over two
// lines or outside the text is no match. The range 7 to 8 on the first line is as long as its
// pattern "o", but the line ends at 7.
TEST(TextSearch, IsMatchOnlyForExactlyOneMatch)
{
    LineBuffer buffer;
    fill(buffer, { "foo Foo", "foobar" });
    const TCharSet words = plainWordChars();
    const struct {
        const char* name;
        TextRange range;
        std::string pattern;
        int options;
        bool expected;
    } cases[] = {
        { "a match", on(0, 0, 3), "foo", 0, true },
        { "in other case", on(0, 4, 7), "foo", 0, true },
        { "in other case under match case", on(0, 4, 7), "foo", kCase, false },
        { "part of a word", on(1, 0, 3), "foo", 0, true },
        { "part of a word under whole word", on(1, 0, 3), "foo", kWord, false },
        { "shorter than the pattern", on(0, 0, 2), "foo", 0, false },
        { "longer than the pattern", on(0, 0, 4), "foo", 0, false },
        { "over two lines", { { 0, 4 }, { 1, 0 } }, "foo", 0, false },
        { "beyond the line's end", on(0, 7, 8), "o", 0, false },
        { "beyond the last line", on(2, 0, 3), "foo", 0, false },
        { "an empty pattern", on(0, 0, 0), "", 0, false },
    };
    // Not fatal, so one run reports all failing rows, each by its name.
    for (const auto& c : cases)
        EXPECT_EQ(isMatch(buffer, c.range, c.pattern, c.options, words, k1252), c.expected) << c.name;
}

// Every pair of bytes: a one-byte pattern finds a one-byte line exactly when
// they are the same byte or the two cases of one Windows-1252 letter.
TEST(TextSearch, LetterCasePairsOfWindows1252)
{
    // The pairs of capital and small letter, written out here apart from the code under test.
    std::vector<std::pair<int, int>> pairs;
    // In ASCII the small letter lies 32 above the capital: A is 65, a is 97.
    for (int c = 'A'; c <= 'Z'; ++c)
        pairs.emplace_back(c, c + 32);
    // The accented letters lie 32 apart as well. 0xD7 is the multiplication sign and 0xF7 the
    // division sign, so these two are no pair. The range stops before 0xDF, the sharp s, which has
    // no capital in this code page.
    for (int c = 0xC0; c <= 0xDE; ++c) {
        if (c != 0xD7)
            pairs.emplace_back(c, c + 32);
    }
    // These pairs do not follow the distance of 32: 0x8A and 0x9A are 16 apart, 0x9F and 0xFF are
    // 96.
    for (const auto& pair : { std::pair { 0x8A, 0x9A }, { 0x8C, 0x9C }, { 0x8E, 0x9E }, { 0x9F, 0xFF } })
        pairs.push_back(pair);
    // Works in both directions, since either the pattern or the line may hold the capital.
    const auto sameLetter = [&](int a, int b) {
        return std::find_if(pairs.begin(), pairs.end(), [&](const auto& p) {
            return (p.first == a && p.second == b) || (p.first == b && p.second == a);
        }) != pairs.end();
    };

    LineBuffer buffer;
    const TCharSet words = plainWordChars();
    // Covers 256 times 256 pairs, including NUL and the bytes 10 and 13. Placed in a line
    // directly, those are bytes like any other and must match themselves.
    for (int b = 0; b < 256; ++b) {
        const char line[] = { static_cast<char>(b) };
        buffer.SetLine(0, { { line, 1 }, LineBreak::Lf });
        for (int a = 0; a < 256; ++a) {
            // Built from a count and a character, so that a NUL also makes a pattern of length 1.
            const std::string pattern(1, static_cast<char>(a));
            const bool expected = a == b || sameLetter(a, b);
            // The codes are printed as numbers, since many of these bytes could not be read in a
            // message.
            ASSERT_EQ(findMatch(buffer, {}, pattern, 0, words, k1252).has_value(), expected) << "pattern " << a << " line " << b;
            ASSERT_EQ(findMatch(buffer, {}, pattern, soMatchCase, words, k1252).has_value(), a == b) << "pattern " << a << " line " << b;
        }
    }
}

// What a search from `caret` should give, from every match in the text (the
// overlapping ones included, in order): the match findMatch finds, and the ones
// findAllFrom takes.
std::pair<std::optional<TextRange>, std::vector<TextRange>> expectedFrom(const std::vector<TextRange>& every, TextPos caret, int options)
{
    std::optional<TextRange> first;
    if (options & soBackwards) {
        // The list is in order, so the last match that still ends at or before the caret is the
        // nearest one.
        for (const TextRange& r : every) {
            if (r.end <= caret)
                first = r;
        }
    } else {
        const auto it = std::find_if(every.begin(), every.end(), [&](const TextRange& r) { return r.start >= caret; });
        if (it != every.end())
            first = *it;
    }
    std::vector<TextRange> all;
    // Taken greedily from the front: of 0-2, 1-3, 2-4 and 3-5 it keeps 0-2 and 2-4, as the others
    // start before the end of the last one kept. The direction bit plays no part, because
    // findAllFrom runs forwards regardless.
    for (const TextRange& r : every) {
        if (r.start >= caret && (all.empty() || r.start >= all.back().end))
            all.push_back(r);
    }
    return { first, all };
}

// A search that tries every place, over Windows-1252 bytes where A and E acute
// have other cases, with plain word characters.
bool matchesAtPlace(std::string_view line, std::size_t pos, std::string_view pattern, int options)
{
    // Folds only A and E acute (0xC9 + 32 = 0xE9). That is enough as long as the random alphabets
    // hold no other capital; a new one there needs its case here.
    const auto fold = [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return (u == 'A' || u == 0xC9) ? static_cast<char>(u + 32) : c;
    };
    static const TCharSet words = plainWordChars();
    // Takes a signed index because it is asked for pos - 1, which is -1 at the start of a line.
    // Places outside the line count as no word character, so both ends of a line bound a word.
    const auto isWord = [&](long i) {
        return i >= 0 && i < static_cast<long>(line.size()) && words[static_cast<unsigned char>(line[static_cast<std::size_t>(i)])];
    };
    // A match may not run past the end of its line.
    if (pos + pattern.size() > line.size())
        return false;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char t = line[pos + i];
        const char p = pattern[i];
        if ((options & soMatchCase) ? t != p : fold(t) != fold(p))
            return false;
    }
    // Only the two neighbours outside the match are looked at, not the bytes of the pattern. The
    // pattern "a " fails at 0 in "a b", because b follows it.
    return !(options & soWholeWord) || (!isWord(static_cast<long>(pos) - 1) && !isWord(static_cast<long>(pos + pattern.size())));
}

// All matches in `lines`, overlapping ones included, in order.
std::vector<TextRange> everyPlace(const std::vector<std::string>& lines, std::string_view pattern, int options)
{
    std::vector<TextRange> every;
    for (int l = 0; l < static_cast<int>(lines.size()); ++l) {
        // Expects a pattern that is not empty. An empty one would match at each byte here, while
        // findMatch finds nothing for it, so the callers put "a" in its place.
        for (std::size_t p = 0; p < lines[static_cast<std::size_t>(l)].size(); ++p) {
            if (matchesAtPlace(lines[static_cast<std::size_t>(l)], p, pattern, options))
                every.push_back(on(l, static_cast<int>(p), static_cast<int>(p + pattern.size())));
        }
    }
    return every;
}

// Text for a failed assertion, with all that is needed to turn a random round into a row of the
// table. GoogleTest evaluates it only on failure, so it costs nothing in the rounds that pass.
std::string describe(std::string_view pattern, int options, TextPos from, const std::vector<std::string>& lines)
{
    std::string s = "pattern '" + std::string(pattern) + "' options " + std::to_string(options) + " from " + std::to_string(from.line)
        + ":" + std::to_string(from.byte) + " lines";
    for (const std::string& l : lines)
        s += " '" + l + "'";
    return s;
}

// Against a search that tries every place, on random lines over a few bytes that
// make many near matches; shifts that skip too far or not far enough show here.
TEST(TextSearch, AgreesWithTryingEveryPlace)
{
    // The length is given because the last of the 8 bytes is a NUL, which would otherwise be lost.
    // The underscore, the space and the letters in two cases make word ends and case matter often.
    const std::string alphabet = std::string("aAb_ \xC9\xE9\0", 8);
    const TCharSet words = plainWordChars();

    // A fixed seed, so the same build repeats the same rounds and a failure can be reproduced.
    std::mt19937 random(20240601);
    const auto randomText = [&](int maxLength) {
        // From empty up to maxLength bytes, with both ends included.
        std::string text(std::uniform_int_distribution<int>(0, maxLength)(random), ' ');
        for (char& c : text)
            c = alphabet[std::uniform_int_distribution<std::size_t>(0, alphabet.size() - 1)(random)];
        return text;
    };

    LineBuffer buffer;
    for (int round = 0; round < 3000; ++round) {
        std::vector<std::string> lines(std::uniform_int_distribution<int>(1, 4)(random));
        for (std::string& line : lines)
            line = randomText(24);
        fill(buffer, lines);
        std::string pattern = randomText(5);
        // An empty pattern has its own cases in the tables, and the reference search cannot judge
        // it.
        if (pattern.empty())
            pattern = "a";
        // 0 to 7 gives each mix of the three lowest option bits.
        const int options = std::uniform_int_distribution<int>(0, 7)(random);
        const int line = std::uniform_int_distribution<int>(0, static_cast<int>(lines.size()) - 1)(random);
        // Up to two bytes beyond the end of the line, to include carets that lie too far out.
        const int byte = std::uniform_int_distribution<int>(0, static_cast<int>(lines[static_cast<std::size_t>(line)].size()) + 2)(random);
        const TextPos from { line, byte };

        // The reference gets the caret held at the line's end, which is where findMatch must put
        // it by itself: with a line of 5 bytes and byte 7, the caret is 5.
        const TextPos caret { line, std::min(byte, static_cast<int>(lines[static_cast<std::size_t>(line)].size())) };
        const auto [expected, all] = expectedFrom(everyPlace(lines, pattern, options), caret, options);
        ASSERT_EQ(findMatch(buffer, from, pattern, options, words, k1252), expected) << describe(pattern, options, from, lines);
        ASSERT_EQ(findAllFrom(buffer, from, pattern, options, words, k1252), all) << describe(pattern, options, from, lines);
        const std::string& text = lines[static_cast<std::size_t>(line)];
        const auto size = static_cast<int>(pattern.size());
        // The range starts at the raw byte and not at the caret held back above. Some ranges
        // therefore lie partly or wholly beyond the line, and isMatch must refuse them.
        ASSERT_EQ(isMatch(buffer, on(line, byte, byte + size), pattern, options, words, k1252),
            byte <= static_cast<int>(text.size()) && matchesAtPlace(text, static_cast<std::size_t>(byte), pattern, options))
            << describe(pattern, options, from, lines);
    }
}

// The same on loaded text in small segments, edited in place and around it:
// lines that lie one after the other in their block are searched as one
// stretch of bytes, which must find nothing across a line's end, in bytes an
// edit left behind, or beyond a line that lies elsewhere.
TEST(TextSearch, LoadedAndEditedLinesAgreeWithTryingEveryPlace)
{
    // As above, the length keeps the NUL at the end as the seventh byte.
    const std::string alphabet = std::string("aAb_ \xC9\0", 7);
    const std::string_view breaks[] = { "\n", "\r\n", "\r" };
    const TCharSet words = plainWordChars();
    std::mt19937 random(20251226);
    // Both bounds are included, so a call that picks an index has to pass the count less one.
    const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    const auto randomText = [&](int maxLength) {
        std::string text(static_cast<std::size_t>(pick(0, maxLength)), ' ');
        for (char& c : text)
            c = alphabet[static_cast<std::size_t>(pick(0, static_cast<int>(alphabet.size()) - 1))];
        return text;
    };

    for (int round = 0; round < 400; ++round) {
        std::string text;
        // The number of lines is drawn once, when the loop starts. Each line gets one of the three
        // breaks, so the gaps between neighbouring lines are one or two bytes wide.
        for (int i = pick(1, 30); i > 0; --i)
            text += randomText(12) + std::string(breaks[pick(0, 2)]);
        LoadedText loaded = splitText(text, 16);
        LineBuffer buffer;
        // The bytes and the index of lines move in together, because the spans point into that
        // block. `loaded` is not used after this.
        buffer.Adopt(std::move(loaded.bytes), std::move(loaded.lines));
        // With 0 edits the text is searched just as it was loaded; more edits mix untouched lines
        // with changed ones.
        for (int edit = pick(0, 6); edit > 0; --edit) {
            const int line = pick(0, buffer.Count() - 1);
            const int size = static_cast<int>(buffer.Line(line).size());
            const int from = pick(0, size);
            // Drawn from `from` upwards, so the stretch to replace is valid and may be empty,
            // which makes the splice a plain insertion.
            const int to = pick(from, size);
            const std::string typed = randomText(12);
            const TextLine inserted[] = { { typed, LineBreak::Lf } };
            // Three lines in one string, with an LF and a CR LF between them.
            const std::string pasted = randomText(6) + "\n" + randomText(6) + "\r\n" + randomText(6);
            const std::string_view pieces[] = { pasted }; // a block of its own
            switch (pick(0, 3)) {
            case 0: buffer.SpliceLine(line, static_cast<std::size_t>(from), static_cast<std::size_t>(to), typed.substr(0, 4)); break;
            case 1: buffer.InsertLines(line, inserted); break;
            // Puts the three pasted lines in place of one. The last of them has no break of its
            // own in the text, so the break of the replaced line is passed along.
            case 2: buffer.ReplaceLines(line, 1, pieces, buffer.BreakAfter(line)); break;
            // With a single line left it erases none. The buffer must keep a line, or the next
            // pick(0, buffer.Count() - 1) would have an empty range.
            default: buffer.EraseLines(line, buffer.Count() > 1 ? 1 : 0); break;
            }
        }
        // Copied from the buffer after the edits, so the reference searches the lines the buffer
        // shows. This tests the search, not whether the edits themselves were right.
        std::vector<std::string> lines;
        for (int i = 0; i < buffer.Count(); ++i)
            lines.emplace_back(buffer.Line(i));

        // Several searches on one buffer, since building and editing it is the larger part of a
        // round.
        for (int search = 0; search < 8; ++search) {
            std::string pattern = randomText(4);
            if (pattern.empty())
                pattern = "a";
            const int options = pick(0, 7);
            const int line = pick(0, buffer.Count() - 1);
            // This caret stays within its line, so it needs no holding back as in the test above.
            const TextPos from { line, pick(0, static_cast<int>(lines[static_cast<std::size_t>(line)].size())) };
            const auto [expected, all] = expectedFrom(everyPlace(lines, pattern, options), from, options);
            ASSERT_EQ(findMatch(buffer, from, pattern, options, words, k1252), expected) << describe(pattern, options, from, lines);
            ASSERT_EQ(findAllFrom(buffer, from, pattern, options, words, k1252), all) << describe(pattern, options, from, lines);
        }
    }
}

// The same in a UTF-8 document, on lines of characters of one, two and three
// bytes whose cases differ in length, with invalid bytes among them; every
// search starts at a character.
TEST(TextSearch, Utf8AgreesWithTryingEveryCharacter)
{
    // é and É have two bytes each, while ß has two and its capital three, so a match can differ in
    // length from its pattern. The last entry is a CJK character without case.
    const std::vector<std::string> valid = { "a", "A", "_", " ", "\xC3\xA9", "\xC3\x89", "\xC3\x9F", "\xE1\xBA\x9E", "\xE4\xB8\xAD" };
    // Lines are made from all pieces, patterns only from the valid ones. No piece starts with a
    // continuation byte, so a cut sequence cannot be completed by the piece that follows it.
    std::vector<std::string> pieces = valid;
    pieces.push_back("\xE9");     // invalid alone
    pieces.push_back("\xE1\xBA"); // a cut sequence
    const TCharSet words = plainWordChars();
    const auto fold = [](const DecodedChar& c) -> char32_t {
        // The real replacement character takes three bytes in UTF-8, so a length of 1 marks an
        // invalid byte. 0x110000 lies just beyond the last Unicode code point and cannot equal a
        // real character.
        if (c.code == kReplacementCharacter && c.length == 1)
            return 0x110000; // an invalid byte, equal to nothing else
        const char32_t folded = foldCase(c.code);
        // A character beyond ASCII that would fold into ASCII keeps its own code, the same rule as
        // in the KelvinSignKeepsItsCase row.
        return c.code >= 0x80 && folded < 0x80 ? c.code : folded;
    };
    // The characters of a line: where each starts, and its folded code.
    const auto charsOf = [&](std::string_view line) {
        std::vector<std::pair<std::size_t, DecodedChar>> chars;
        // Moves on by the length of the character just added, so it relies on Decode giving at
        // least 1 for an invalid byte too. "a\xC3\x9F" gives characters at 0 and 1 and ends at 3.
        for (std::size_t at = 0; at < line.size(); at += static_cast<std::size_t>(chars.back().second.length))
            chars.emplace_back(at, kUtf8.Decode(line, at));
        return chars;
    };
    const auto isWord = [&](std::string_view line, const DecodedChar& c, std::size_t at) {
        // Characters of one byte, invalid ones included, go by the given set; longer ones count if
        // they are letters or digits. The invalid byte E9 is therefore no word character, while a
        // proper é is.
        return c.length == 1 ? words[static_cast<unsigned char>(line[at])] : isLetterOrDigit(c.code);
    };

    std::mt19937 random(20261225);
    // Counts pieces, not bytes: 12 pieces can make up to 36 bytes.
    const auto pick = [&](const std::vector<std::string>& from, int maxCount) {
        std::string text;
        for (int n = std::uniform_int_distribution<int>(0, maxCount)(random); n > 0; --n)
            text += from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random)];
        return text;
    };

    LineBuffer buffer;
    for (int round = 0; round < 3000; ++round) {
        std::vector<std::string> lines(std::uniform_int_distribution<int>(1, 3)(random));
        for (std::string& line : lines)
            line = pick(pieces, 12);
        fill(buffer, lines);
        std::string pattern = pick(valid, 3);
        if (pattern.empty())
            pattern = "a";
        const int options = std::uniform_int_distribution<int>(0, 7)(random);
        const auto patternChars = charsOf(pattern);

        // Built by stepping through characters, so a place inside a character is not tried at all.
        std::vector<TextRange> every; // all matches, overlapping ones included, in order
        for (int l = 0; l < static_cast<int>(lines.size()); ++l) {
            const std::string& line = lines[static_cast<std::size_t>(l)];
            const auto chars = charsOf(line);
            // Adds instead of subtracting, because the sizes are unsigned and a line with fewer
            // characters than the pattern would wrap around.
            for (std::size_t first = 0; first + patternChars.size() <= chars.size(); ++first) {
                bool same = true;
                for (std::size_t i = 0; i < patternChars.size() && same; ++i) {
                    const DecodedChar& t = chars[first + i].second;
                    const DecodedChar& p = patternChars[i].second;
                    // With match case the length is compared along with the code, as an invalid
                    // byte and a real replacement character share the same code.
                    same = (options & soMatchCase) ? t.code == p.code && t.length == p.length
                                                   : fold(t) == fold(p);
                }
                const std::size_t last = first + patternChars.size();
                const std::size_t start = chars[first].first;
                // The end is where the next character starts, or the end of the line. It comes
                // from the line and not from the pattern, whose byte length may differ.
                const std::size_t end = last < chars.size() ? chars[last].first : line.size();
                // The neighbours are whole characters here: the one before the match and the one
                // after it, where they exist.
                if (same && (options & soWholeWord)) {
                    same = (first == 0 || !isWord(line, chars[first - 1].second, chars[first - 1].first))
                        && (last == chars.size() || !isWord(line, chars[last].second, chars[last].first));
                }
                if (same)
                    every.push_back(on(l, static_cast<int>(start), static_cast<int>(end)));
            }
        }
        const int line = std::uniform_int_distribution<int>(0, static_cast<int>(lines.size()) - 1)(random);
        const auto chars = charsOf(lines[static_cast<std::size_t>(line)]);
        // chars.size() is included and stands for the end of the line, so the caret can be at any
        // character's start or behind the last one.
        const std::size_t index = std::uniform_int_distribution<std::size_t>(0, chars.size())(random);
        const TextPos from { line, static_cast<int>(index < chars.size() ? chars[index].first : lines[static_cast<std::size_t>(line)].size()) };

        const auto [expected, all] = expectedFrom(every, from, options);
        // Hides the function of the same name above and captures the round's values, so the checks
        // below need no arguments.
        const auto describe = [&] {
            std::string s = "pattern '" + pattern + "' options " + std::to_string(options) + " from " + std::to_string(from.line) + ":"
                + std::to_string(from.byte) + " lines";
            for (const std::string& l : lines)
                s += " '" + l + "'";
            return s;
        };
        ASSERT_EQ(findMatch(buffer, from, pattern, options, words, kUtf8), expected) << describe();
        ASSERT_EQ(findAllFrom(buffer, from, pattern, options, words, kUtf8), all) << describe();
        // Each match of the reference must also pass isMatch, wherever the caret is; ranges that
        // are no match are not tried here.
        for (const TextRange& r : every)
            ASSERT_TRUE(isMatch(buffer, r, pattern, options, words, kUtf8)) << describe();
    }
}

} // namespace
