/*
 * Tests the Perl scanner by comparing the tokens it cuts from sample lines with hand-written ones,
 * then checks the keyword table and the highlighting attributes behind it. A scan starts with
 * BeginLine, which already places the scanner on the first token; kind, start and text are read
 * before NextToken moves on, until AtLineEnd holds. Expected tokens are written as kind and text,
 * and tiled turns them into the form the scan yields. The keyword tests go from the word list to
 * the slots built over it and then to the scanner, so a change to the list shows up in fixed
 * totals as well as in scan results.
 */
#include "PerlSyn.h"
#include "PerlTables.h"
#include "ScanCases.h"
#include "ScanHelpers.h"

#include <gtest/gtest.h>

#include <cctype>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;
using enum PerlTokenKind;

// Scans one line from a buffer of exactly its size plus the NUL, so that the
// sanitizer build catches any lookahead past the end.
std::vector<ScannedToken> scanExact(TPerlSyn& perl, std::string_view line)
{
    // The copy has to stay alive for the whole loop, because the scanner reads from this buffer
    // until the last token is taken.
    const auto buffer = exactCopy(line);
    std::vector<ScannedToken> tokens;
    perl.BeginLine(buffer.get(), 0);
    // Tokens that are not empty can number at most one per character, so a scanner that stops
    // advancing leaves the loop after line.size() + 1 tokens. The surplus token then fails the
    // comparison instead of hanging the test.
    while (!perl.AtLineEnd() && tokens.size() <= line.size()) {
        // Start, kind and text all describe the current token, so they must be collected before
        // NextToken replaces it.
        tokens.push_back({ perl.TokenStart(), nameOf(perl.CurrentKind()), perl.TokenText() });
        perl.NextToken();
    }
    return tokens;
}

// Each line must come back as a single token spanning all of it, which shows where a token may not
// be cut. Several results depend on the line stopping there: "x" and "%" are symbols at the end of
// a line but words before a blank, and "$^" is a variable at the end but splits into "$" and "^"
// before a blank. In "1-e5" the minus stays in the number because an e follows it, while the other
// table expects "1-5" to split into three tokens.
TEST(TPerlSyn, WholeLinesThatAreOneToken)
{
    // clang-format off
    const struct {
        std::string line;
        PerlTokenKind kind;
    } cases[] = {
        // Punctuation variables, the digit and caret forms among them.
        { "$_", Variable }, { "$1", Variable }, { "$$", Variable }, { "$@", Variable }, { "$#", Variable },
        { "$&", Variable }, { "$|", Variable }, { "$!", Variable }, { "$+", Variable }, { "$-", Variable },
        { "$/", Variable }, { "$:", Variable }, { "$?", Variable }, { "$[", Variable }, { "$\\", Variable },
        { "$]", Variable }, { "$`", Variable }, { "$~", Variable }, { "$%", Variable }, { "$'", Variable },
        { "$\"", Variable }, { "$0", Variable }, { "$^W", Variable }, { "$^X", Variable }, { "$^A", Variable },
        { "$^T", Variable }, { "$^", Variable },
        // Words: sigils are word characters.
        { "$", Identifier }, { "@_", Identifier }, { "%hash", Identifier }, { "$a$b", Identifier },
        { "print@x", Identifier }, { "_under_9", Identifier }, { "@ARGV", Variable }, { "%INC", Variable },
        { "xor", Operator },
        // Symbols, longest match.
        { "!=", Symbol }, { "!~", Symbol }, { "!", Symbol }, { "&&=", Symbol }, { "&&", Symbol }, { "&=", Symbol },
        { "&", Symbol }, { "**=", Symbol }, { "**", Symbol }, { "*=", Symbol }, { "*", Symbol }, { "++", Symbol },
        { "+=", Symbol }, { "+", Symbol }, { "--", Symbol }, { "-=", Symbol }, { "->", Symbol }, { "-", Symbol },
        { "/=", Symbol }, { "/", Symbol }, { "::", Symbol }, { ":", Symbol }, { "<<=", Symbol }, { "<<", Symbol },
        { "<=>", Symbol }, { "<=", Symbol }, { "<", Symbol }, { "==", Symbol }, { "=>", Symbol }, { "=~", Symbol },
        { "=", Symbol }, { ">>=", Symbol }, { ">>", Symbol }, { ">=", Symbol }, { ">", Symbol }, { "^=", Symbol },
        { "^", Symbol }, { "||=", Symbol }, { "||", Symbol }, { "|=", Symbol }, { "|", Symbol }, { "(", Symbol },
        { ")", Symbol }, { ",", Symbol }, { ";", Symbol }, { "?", Symbol }, { "[", Symbol }, { "\\", Symbol },
        { "]", Symbol }, { "{", Symbol }, { "}", Symbol }, { "~", Symbol }, { "%=", Symbol }, { "x=", Symbol },
        { "%", Symbol }, { "x", Symbol }, { "..", Symbol }, { "...", Symbol }, { ".=", Symbol },
        // Numbers.
        { "7", Number }, { "0x1F", Number }, { "0XFF", Number }, { "1_000", Number }, { "3.14", Number },
        { "12abc", Number }, { "1-e5", Number }, { "1-E5", Number }, { ".5", Number }, { ".", Number },
        // Strings: escapes, runs of quotes, unclosed strings.
        { "\"\"", String }, { "\"\"\"", String }, { "\"\"\"\"", String }, { "''", String }, { "'a b'", String },
        { "\"a\\\"b\"", String }, { "\"ab\\\\\"c\"", String }, { "'a\\'", String }, { "\"abc", String },
        { "\"abc\\\"", String }, { "'abc", String }, { "\"", String }, { "'", String }, { "\"\xe9`\"", String },
        // Comments, blanks, bytes that are no Perl.
        { "#", Comment }, { "# x 'y' \"z", Comment }, { "#\xe9\x80", Comment }, { " ", Space },
        { "\t\x0b\x0c\x01\x1f ", Space }, { "\n", Space }, { "\r", Space }, { "\r\n", Space }, { "`", Invalid },
        { "\x7f", Invalid }, { "\x80", Invalid }, { "\xff", Invalid },
    };
    // clang-format on
    TPerlSyn perl;
    // One scanner serves the whole table, so a case also has to come out right after whatever line
    // was scanned before it, unclosed strings included.
    for (const auto& c : cases)
        EXPECT_EQ(scanExact(perl, c.line), tiled({ { c.kind, c.line } })) << "line \"" << c.line << '"';
}

// One scenario of one or more lines scanned in order, with the tokens each line should give.
struct LinesCase {
    const char* name;
    // A line may hold line breaks or a NUL of its own. Text with an embedded NUL needs the s
    // suffix, since a plain literal would be cut at the NUL when converted to std::string.
    std::vector<std::string> lines;
    // Range state the scan begins with; it is expected unchanged in both state fields of each
    // scanned line. It has to fit in eight bits, as 0xA7 does, because the scanner keeps no more
    // than the low byte.
    std::uintptr_t start;
    // Needs one entry for each element of lines, in the same order. A line without tokens still
    // takes an empty entry, or the result would differ in length from the scan.
    std::vector<std::vector<Tok>> tokens; // per line
};

// Covers what depends on neighbouring characters or lines: where a token ends, what the next one
// becomes, and that nothing carries over to the next line. A string left open in one line does not
// colour the next, so "x;" after an unclosed quote is scanned as ordinary code.
TEST(TPerlSyn, LinesAsTheEditorScansThem)
{
    // The character after a token often decides its kind. A dot before a blank is a number, before
    // a letter a symbol, and in "1..10" the number stops at 1 so that ".." stays whole. Symbols
    // take the longest match from the left: "&&==" gives "&&=" and "=", and "-->" gives "--" and
    // ">". A line break ends a string and only its first character joins it, so "'x\r\ny" gives
    // "'x\r", then "\n" as a blank, then the word y.
    const LinesCase cases[] = {
        { "empty line", { "" }, 0, { {} } },
        { "NUL ends the line", { "ab\0cd"s }, 0, { { { Identifier, "ab" } } } },
        { "blanks and line breaks",
            { " \t\x01 a\r\n\n\r\rb" }, 0,
            { { { Space, " \t\x01 " }, { Identifier, "a" }, { Space, "\r\n" }, { Space, "\n" }, { Space, "\r" },
                { Space, "\r" }, { Identifier, "b" } } } },
        { "comment stops at a line break",
            { "a # b\r\nc" }, 0,
            { { { Identifier, "a" }, { Space, " " }, { Comment, "# b" }, { Space, "\r\n" }, { Identifier, "c" } } } },
        { "punctuation variable then word or digit",
            { "$_foo $10" }, 0,
            { { { Variable, "$_" }, { Identifier, "foo" }, { Space, " " }, { Variable, "$1" }, { Number, "0" } } } },
        { "caret variables",
            { "$^H $^W1 $^\n$^ " }, 0,
            { { { Identifier, "$" }, { Symbol, "^" }, { Identifier, "H" }, { Space, " " }, { Variable, "$^W" },
                { Number, "1" }, { Space, " " }, { Variable, "$^" }, { Space, "\n" }, { Identifier, "$" },
                { Symbol, "^" }, { Space, " " } } } },
        { "dollar before comma or brace",
            { "$,${x}" }, 0,
            { { { Identifier, "$" }, { Symbol, "," }, { Identifier, "$" }, { Symbol, "{" }, { Identifier, "x" },
                { Symbol, "}" } } } },
        { "percent and x as operators or words",
            { "% 2 x 3 x=y x\r%\n" }, 0,
            { { { Identifier, "%" }, { Space, " " }, { Number, "2" }, { Space, " " }, { Identifier, "x" },
                { Space, " " }, { Number, "3" }, { Space, " " }, { Symbol, "x=" }, { Identifier, "y" },
                { Space, " " }, { Symbol, "x" }, { Space, "\r" }, { Symbol, "%" }, { Space, "\n" } } } },
        { "dots",
            { "$a . $b.foo._x" }, 0,
            { { { Identifier, "$a" }, { Space, " " }, { Number, "." }, { Space, " " }, { Identifier, "$b" },
                { Symbol, "." }, { Identifier, "foo" }, { Symbol, "." }, { Identifier, "_x" } } } },
        { "ranges and exponents end numbers",
            { "1..10 1...3 1e-5 1-5 12abg" }, 0,
            { { { Number, "1" }, { Symbol, ".." }, { Number, "10" }, { Space, " " }, { Number, "1" },
                { Symbol, "..." }, { Number, "3" }, { Space, " " }, { Number, "1e" }, { Symbol, "-" },
                { Number, "5" }, { Space, " " }, { Number, "1" }, { Symbol, "-" }, { Number, "5" }, { Space, " " },
                { Number, "12ab" }, { Identifier, "g" } } } },
        { "longest symbol",
            { "a<=>b&&==<<=>-->!=~" }, 0,
            { { { Identifier, "a" }, { Symbol, "<=>" }, { Identifier, "b" }, { Symbol, "&&=" }, { Symbol, "=" },
                { Symbol, "<<=" }, { Symbol, ">" }, { Symbol, "--" }, { Symbol, ">" }, { Symbol, "!=" },
                { Symbol, "~" } } } },
        { "pod lines are code",
            { "=head1 NAME", "=pod", "print 1" }, 0,
            { { { Symbol, "=" }, { Identifier, "head1" }, { Space, " " }, { Identifier, "NAME" } },
                { { Symbol, "=" }, { Identifier, "pod" } }, { { Key, "print" }, { Space, " " }, { Number, "1" } } } },
        { "escaped double quote",
            { "\"a\\\"b\" c" }, 0, { { { String, "\"a\\\"b\"" }, { Space, " " }, { Identifier, "c" } } } },
        { "no escape in single quotes",
            { "'it\\'s'" }, 0, { { { String, "'it\\'" }, { Identifier, "s" }, { String, "'" } } } },
        { "a line break ends a string and belongs to it",
            { "\"ab\ncd\"", "'x\r\ny" }, 0,
            { { { String, "\"ab\n" }, { Identifier, "cd" }, { String, "\"" } },
                { { String, "'x\r" }, { Space, "\n" }, { Identifier, "y" } } } },
        { "unclosed string does not run on",
            { "$s = \"abc", "x;" }, 0,
            { { { Identifier, "$s" }, { Space, " " }, { Symbol, "=" }, { Space, " " }, { String, "\"abc" } },
                { { Identifier, "x" }, { Symbol, ";" } } } },
        { "backquoted command",
            { "`ls -l`" }, 0,
            { { { Invalid, "`" }, { Identifier, "ls" }, { Space, " " }, { Symbol, "-" }, { Identifier, "l" },
                { Invalid, "`" } } } },
        { "high bytes outside strings and comments",
            { "\x80\xff'\xe9' # \xe9" }, 0,
            { { { Invalid, "\x80" }, { Invalid, "\xff" }, { String, "'\xe9'" }, { Space, " " }, { Comment, "# \xe9" } } } },
        { "named variable ends at a brace",
            { "$ENV{HOME}" }, 0,
            { { { Variable, "$ENV" }, { Symbol, "{" }, { Identifier, "HOME" }, { Symbol, "}" } } } },
        { "any start state passes through unchanged",
            { "my $x = \"open", "# comment", "" }, 0xA7,
            { { { Key, "my" }, { Space, " " }, { Identifier, "$x" }, { Space, " " }, { Symbol, "=" }, { Space, " " },
                  { String, "\"open" } },
                { { Comment, "# comment" } }, {} } },
    };
    for (const LinesCase& c : cases) {
        // A fresh scanner for each case keeps the range state of one case out of the next.
        TPerlSyn perl;
        std::vector<ScannedLine> expected;
        // The two equal states say that a line neither needs nor alters the range state, whatever
        // tokens it holds.
        for (const auto& toks : c.tokens)
            expected.push_back({ c.start, c.start, tiled(toks) });
        EXPECT_EQ(scanLines(perl, c.lines, c.start), expected) << c.name;
    }
}

// The end of a line is a position of its own with empty text and no attributes, and asking for
// more tokens there must not move the scanner.
TEST(TPerlSyn, LineEndIsEmptyAtTheNulAndStays)
{
    TPerlSyn perl;
    perl.BeginLine("", 0);
    EXPECT_TRUE(perl.AtLineEnd());
    EXPECT_EQ(perl.TokenStart(), 0);
    EXPECT_EQ(perl.TokenText(), "");
    EXPECT_EQ(perl.TokenAttributes(), nullptr);

    // The s suffix keeps "rest" in the string behind the NUL, so a scanner that went by more than
    // the NUL would have something to find there.
    const std::string line = "$x = 1;\0rest"s;
    perl.BeginLine(line.c_str(), 3);
    perl.ScanToLineEnd();
    // The first pass checks where ScanToLineEnd stopped; the second checks that NextToken stayed
    // there instead of stepping over the NUL. Position 7 is the length of "$x = 1;".
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(perl.AtLineEnd());
        EXPECT_EQ(perl.TokenStart(), 7);
        EXPECT_EQ(perl.TokenText(), "");
        perl.NextToken();
    }
}

// The range state is a stored byte that scanning leaves alone; only setting and resetting change
// it here.
TEST(TPerlSyn, RangeStateIsOnlyWhatWasStored)
{
    TPerlSyn perl;
    EXPECT_EQ(perl.GetRangeState(), 0u);
    // Nine bits go in and the low eight come back: 0x1FF becomes 0xFF.
    perl.SetRangeState(0x1FF);
    EXPECT_EQ(perl.GetRangeState(), 0xFFu);
    // An unclosed string with a comment sign and another quote inside is the likeliest line to
    // leave a state behind, yet the stored 0xFF must survive both BeginLine and the scan.
    perl.BeginLine("\"unclosed # 'x", 0);
    perl.ScanToLineEnd();
    EXPECT_EQ(perl.GetRangeState(), 0xFFu);
    perl.ResetRangeState();
    EXPECT_EQ(perl.GetRangeState(), 0u);
}

// --- Word lookup ---------------------------------------------------------------

TEST(TPerlSyn, KeywordListsHoldEachWordOnceWithItsKind)
{
    // The totals here and in the slot test move together. Adding one plain key word, for example,
    // raises 282 in both tests and 208 in the kind counts, and also shifts the slot counts; a new
    // variable changes the sigil counts too.
    const auto words = perl::keywords();
    std::map<PerlTokenKind, int> perKind;
    std::map<char, int> variablesBySigil;
    std::set<std::string_view> distinct;
    for (const perl::Keyword& k : words) {
        ++perKind[k.kind];
        if (k.kind == Variable)
            ++variablesBySigil[k.word[0]];
        // A word listed twice would be kept once here, leaving distinct smaller than words.
        distinct.insert(k.word);
    }
    EXPECT_EQ(words.size(), 282u);
    EXPECT_EQ(distinct.size(), 282u);
    // Comparing whole maps also rejects a kind that is not named, since an entry appears only for
    // kinds met in the list. The four counts add up to 282.
    EXPECT_EQ(perKind, (std::map<PerlTokenKind, int> { { Key, 208 }, { Operator, 11 }, { Pragma, 9 }, { Variable, 54 } }));
    // The counts add up to the 54 variables, so each of them begins with one of these three
    // sigils.
    EXPECT_EQ(variablesBySigil, (std::map<char, int> { { '$', 51 }, { '%', 1 }, { '@', 2 } }));
}

// A word's slot number is the sum of its bytes, and a slot holds indices into the word list. Words
// with equal sums share a slot, so the test checks both the placement and how crowded the slots
// are.
TEST(TPerlSyn, KeywordsSitInTheSlotOfTheirByteSum)
{
    const auto words = perl::keywords();
    const perl::KeywordSlotTable& slots = perl::keywordSlots();
    std::map<std::size_t, int> slotsBySize;
    std::vector<std::size_t> used;
    std::size_t placed = 0;
    for (std::size_t s = 0; s < perl::kKeywordSlotCount; ++s) {
        const auto slot = slots.Slot(s);
        for (std::uint16_t i : slot)
            EXPECT_EQ(perl::wordSum(words[i].word), s) << words[i].word;
        // Counts entries over all slots, so a word left out of the table would bring the total
        // below 282.
        placed += slot.size();
        // Only occupied slots are recorded. The loop runs upwards, which leaves used sorted and
        // lets front and back give the lowest and highest sum.
        if (!slot.empty()) {
            ++slotsBySize[slot.size()];
            used.push_back(s);
        }
    }
    // One more than the largest sum, 2167, so that this sum is still a valid index. A keyword with
    // a larger sum would need a larger table.
    EXPECT_EQ(perl::kKeywordSlotCount, 2168u);
    EXPECT_EQ(placed, 282u);
    EXPECT_EQ(used.size(), 238u);
    // Slots by number of words: 202 + 29 + 6 + 1 gives the 238 used slots, and 202 + 2*29 + 3*6 +
    // 4 gives the 282 words.
    EXPECT_EQ(slotsBySize, (std::map<std::size_t, int> { { 1, 202 }, { 2, 29 }, { 3, 6 }, { 4, 1 } }));

    // Returns a set, so the order of words within a slot does not matter to the checks below.
    const auto wordsIn = [&](std::size_t s) {
        std::set<std::string_view> result;
        for (std::uint16_t i : slots.Slot(s))
            result.insert(words[i].word);
        return result;
    };
    EXPECT_EQ(used.front(), 109u);
    EXPECT_EQ(wordsIn(109), (std::set<std::string_view> { "m" }));
    EXPECT_EQ(used.back(), 2167u);
    EXPECT_EQ(wordsIn(2167), (std::set<std::string_view> { "$FORMAT_LINE_BREAK_CHARACTERS" }));
    // Both words add up to 207: 105 + 102 for "if" and 108 + 99 for "lc".
    EXPECT_EQ(wordsIn(207), (std::set<std::string_view> { "if", "lc" }));
    EXPECT_EQ(wordsIn(444), (std::set<std::string_view> { "vars", "keys", "stat" }));
    // This is the one slot with four words, and it mixes keys with a variable, so a matching sum
    // alone cannot settle the kind.
    EXPECT_EQ(wordsIn(426), (std::set<std::string_view> { "chop", "redo", "send", "$ERRNO" }));
    // The sigil counts in the sum: "$ARGV" is 36 + 304 = 340, while "@ARGV" would be 64 + 304 =
    // 368.
    EXPECT_EQ(wordsIn(340), (std::set<std::string_view> { "$ARGV" }));
}

// Letter case flipped: matching is exact, so this is no keyword.
std::string caseFlipped(std::string_view word)
{
    std::string result(word);
    // The casts to unsigned char are needed because the cctype functions are undefined for
    // negative values other than EOF. Characters without case, such as sigils and underscores,
    // come back unchanged, so a word needs at least one letter to differ from its flipped form.
    for (char& c : result)
        c = std::isupper(static_cast<unsigned char>(c)) ? static_cast<char>(std::tolower(static_cast<unsigned char>(c)))
                                                        : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return result;
}

// Runs the whole list through the scanner, so a new keyword is covered without touching this test.
// It must consist of word characters throughout: "$_" could not be listed, because "$__" would
// split after "$_" instead of giving one identifier.
TEST(TPerlSyn, EveryKeywordScansAsItsKindAndNoNearMiss)
{
    TPerlSyn perl;
    for (const perl::Keyword& k : perl::keywords()) {
        const std::string word(k.word);
        EXPECT_EQ(scanExact(perl, word), tiled({ { k.kind, word } })) << word;
        // The underscore variants remain one word but have a byte sum 95 higher, so they look in
        // another slot; the word with flipped case has the same length but other bytes.
        for (const std::string& variant : { caseFlipped(word), word + "_", "_" + word })
            EXPECT_EQ(scanExact(perl, variant), tiled({ { Identifier, variant } })) << variant;
    }
}

TEST(TPerlSyn, WordLookupCases)
{
    // For the last two entries, 20 times 122 is 2440, past the last slot 2167, and 20,000,000
    // times 122 is 2,440,000,000, past the signed 32-bit maximum of 2,147,483,647. Both must end
    // as identifiers without reading outside the table.
    const struct {
        std::string word;
        PerlTokenKind kind;
    } cases[] = {
        { "print", Key }, { "Print", Identifier }, { "PRINT", Identifier }, { "printf", Identifier },
        { "eq", Operator }, { "lt", Operator }, { "xor", Operator }, { "EQ", Identifier },
        { "strict", Pragma }, { "vars", Pragma }, { "constant", Pragma }, { "use", Key }, { "no", Key },
        { "m", Key }, { "q", Key }, { "qq", Key }, { "qw", Key }, { "qx", Key }, { "tr", Key },
        { "s", Identifier }, { "y", Identifier },
        { "$ARGV", Variable }, { "@ARGV", Variable }, { "@INC", Variable }, { "%INC", Variable },
        { "$argv", Identifier }, { "%ARGV", Identifier }, { "$INC", Identifier },
        { "%ENV", Identifier }, { "$ENVX", Identifier }, { "$count", Identifier },
        { "keys", Key }, { "stat", Key }, { "chop", Key }, { "redo", Key }, { "send", Key }, { "$ERRNO", Variable },
        { "if", Key }, { "lc", Key }, { "atan2", Key }, { "atan", Identifier },
        { "$FORMAT_LINE_BREAK_CHARACTERS", Variable },
        // Sums past the table, one of them long enough to overflow a 32-bit sum.
        { std::string(20, 'z'), Identifier }, { std::string(20'000'000, 'z'), Identifier }, // NOLINT(bugprone-string-constructor): the length is the point
    };
    TPerlSyn perl;
    for (const auto& c : cases) {
        // The label is cut to 40 characters so that it does not repeat the word of 20 million
        // letters.
        EXPECT_EQ(scanExact(perl, c.word), tiled({ { c.kind, c.word } })) << c.word.substr(0, 40);
    }
}

// --- Attributes and identity -----------------------------------------------------

struct CountingListener : HighlighterListener {
    // Notices received so far, whichever attribute caused them.
    int changes = 0;
    void HighlighterChanged(TCustomHighlighter&) override { ++changes; }
    void HighlighterDestroyed(TCustomHighlighter&) override { }
};

// The list is ordered by display name, not by kind: the key attribute appears as "Reserved word"
// and the invalid one as "Illegal char". A renamed or added attribute may therefore move the
// others to new indices.
TEST(TPerlSyn, AttributesListedByDisplayNameWithTheirDefaults)
{
    TPerlSyn perl;
    const struct {
        // Held by reference so that its address can be compared with what AttributeAt returns.
        THighlightAttributes& attribute;
        const char* name;
        TColor foreground;
        TFontStyles style;
    } expected[] = {
        { perl.CommentAttri(), "Comment", clWindowText, { fsItalic } },
        { perl.IdentifierAttri(), "Identifier", clWindowText, {} },
        { perl.InvalidAttri(), "Illegal char", clWindowText, {} },
        { perl.NumberAttri(), "Number", clWindowText, {} },
        { perl.OperatorAttri(), "Operator", clWindowText, {} },
        { perl.PragmaAttri(), "Pragma", clWindowText, { fsBold } },
        { perl.KeyAttri(), "Reserved word", clWindowText, { fsBold } },
        { perl.SpaceAttri(), "Space", clWindow, {} },
        { perl.StringAttri(), "String", clWindowText, {} },
        { perl.SymbolAttri(), "Symbol", clWindowText, {} },
        { perl.VariableAttri(), "Variable", clWindowText, { fsBold } },
    };
    // Stops the test on a wrong count, since the loop below relies on exactly eleven entries.
    ASSERT_EQ(perl.AttributeCount(), 11);
    for (int i = 0; i < 11; ++i) {
        const auto& e = expected[i];
        // Compares addresses: the named accessor and the list must lead to the same object, not
        // just to equal values.
        EXPECT_EQ(perl.AttributeAt(i), &e.attribute) << e.name;
        EXPECT_EQ(e.attribute.DisplayName(), e.name);
        EXPECT_EQ(e.attribute.Background(), clWindow) << e.name;
        EXPECT_EQ(e.attribute.Foreground(), e.foreground) << e.name;
        EXPECT_EQ(e.attribute.Style(), e.style) << e.name;
    }
    // An index one past the end gives null. There are eleven attributes for twelve kinds because
    // LineEnd has none.
    EXPECT_EQ(perl.AttributeAt(11), nullptr);
}

// Each attribute must be wired to the listener, and only a setter that really changes a value may
// send a notice.
TEST(TPerlSyn, EveryAttributeReportsItsChangesAndOnlyThose)
{
    CountingListener listener; // outlives the highlighter, which tells it of its end
    TPerlSyn perl;
    perl.AddChangeListener(&listener);
    for (int i = 0; i < perl.AttributeCount(); ++i) {
        THighlightAttributes& a = *perl.AttributeAt(i);
        // Setting the value already held must stay silent, so the count is still i from the
        // attributes before. At i = 2, it is 2 here and 3 after the new foreground.
        a.SetBackground(a.Background());
        a.SetStyle(a.Style());
        EXPECT_EQ(listener.changes, i) << a.DisplayName();
        // Red differs from both default foregrounds, clWindowText and clWindow, so this is a real
        // change for each attribute.
        a.SetForeground(clRed);
        EXPECT_EQ(listener.changes, i + 1) << a.DisplayName();
    }
}

// Has one sample line for each kind, and the size check against the name list makes a new kind
// fail here until it gets a case.
TEST(TPerlSyn, EachKindHasItsAttribute)
{
    TPerlSyn perl;
    // clang-format off
    const struct {
        const char* line;
        PerlTokenKind kind;
        // Null for LineEnd, which has no attribute.
        THighlightAttributes* attribute;
    } cases[] = {
        { "#", Comment, &perl.CommentAttri() }, { "foo", Identifier, &perl.IdentifierAttri() },
        { "if", Key, &perl.KeyAttri() }, { "", LineEnd, nullptr }, { "1", Number, &perl.NumberAttri() },
        { "eq", Operator, &perl.OperatorAttri() }, { "strict", Pragma, &perl.PragmaAttri() },
        { " ", Space, &perl.SpaceAttri() }, { "''", String, &perl.StringAttri() }, { ";", Symbol, &perl.SymbolAttri() },
        { "`", Invalid, &perl.InvalidAttri() }, { "$_", Variable, &perl.VariableAttri() },
    };
    // clang-format on
    ASSERT_EQ(std::size(cases), kPerlTokenKindNames.size());
    for (const auto& c : cases) {
        // No NextToken is needed, as BeginLine already stops on the first token, or on the line
        // end for the empty line.
        perl.BeginLine(c.line, 0);
        EXPECT_EQ(perl.TokenKind(), static_cast<int>(c.kind)) << c.line;
        EXPECT_EQ(perl.TokenKindName(perl.TokenKind()), nameOf(c.kind));
        EXPECT_EQ(perl.TokenAttributes(), c.attribute) << c.line;
    }
}

// A kind's number is also its index in the name list, so the two must change together. Inserting a
// kind in the middle would shift the numbers behind it; Invalid and Variable stand after Symbol,
// outside the alphabetical order of the rest.
TEST(TPerlSyn, KindNumbersAndNames)
{
    EXPECT_EQ(static_cast<int>(Comment), 0);
    EXPECT_EQ(static_cast<int>(LineEnd), 3);
    EXPECT_EQ(static_cast<int>(Symbol), 9);
    EXPECT_EQ(static_cast<int>(Variable), 11);
    EXPECT_EQ(kPerlTokenKindNames,
        (std::array<std::string_view, 12> { "Comment", "Identifier", "Key", "LineEnd", "Number", "Operator", "Pragma",
            "Space", "String", "Symbol", "Invalid", "Variable" }));
}

TEST(TPerlSyn, NameFilterAndWordCharacters)
{
    TPerlSyn perl;
    EXPECT_EQ(perl.LanguageName(), "Perl");
    EXPECT_EQ(perl.DefaultFilter(), "Perl files (*.pl,*.pm,*.cgi)|*.pl;*.pm;*.cgi");

    // Built independently of the scanner: the four extra characters first, then the ASCII letters
    // and digits.
    TCharSet expected;
    for (const unsigned char c : { '$', '%', '@', '_' })
        expected.set(c);
    // The limit of 128 keeps the set the same in any locale, because isalnum may accept higher
    // bytes in some of them.
    for (int c = 0; c < 256; ++c)
        if (std::isalnum(c) && c < 128)
            expected.set(static_cast<std::size_t>(c));
    EXPECT_EQ(perl.IdentChars(), expected);
    // Checks the expected set itself: 26 + 26 letters, 10 digits and 4 extra characters make 66.
    EXPECT_EQ(expected.count(), 66u);
}

} // namespace
