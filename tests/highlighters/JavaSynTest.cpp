/*
 * Checks the Java highlighter against tables of lines with their expected tokens, and its reserved
 * word table slot by slot. A case is scanned token by token, then once more with ScanToLineEnd
 * from buffers of exact size, including the unfinished beginnings of each line. Block and
 * documentation comments may run over several lines, so each line's end state is handed on as the
 * start of the next. The remaining tests cover the hash that leads to the reserved words, the
 * answers given at and after a line's end, and the attributes with their change notices.
 */
#include "JavaSyn.h"
#include "JavaTables.h"
#include "ScanCases.h"
#include "ScanHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

// The three range states as plain numbers: inside a block comment, inside a documentation comment,
// and neither. 0 and other values are not defined, and the cases at the end of the table expect
// them to act as normal.
constexpr std::uintptr_t kBlock = 1;
constexpr std::uintptr_t kDoc = 2;
constexpr std::uintptr_t kNormal = 3;

// The text is given in full next to its tokens, so the test can first make sure that the two
// agree.
struct Line {
    std::string text;
    // The state after this line, and with that the start state of the line after it.
    std::uintptr_t end;
    std::vector<Tok> tokens;
};

// Only the first start state is stored here; the others follow from the end of each line.
struct ScanCase {
    const char* name;
    std::uintptr_t start;
    std::vector<Line> lines;
};

void PrintTo(const ScanCase& c, std::ostream* out) { *out << c.name; }

// The caller passes the highlighter, so it can be used for many words in a row. The start state is
// set for each call, and nothing carries over from the last line.
std::vector<ScannedToken> scanOne(TJavaSyn& h, const std::string& line, std::uintptr_t start = kNormal)
{
    return scanLines(h, { line }, start).front().tokens;
}

// The expected result when the whole text is one token starting at 0.
std::vector<ScannedToken> single(const char* kind, const std::string& text) { return { { 0, kind, text } }; }

// Scans `text` from a heap buffer of exactly its size plus the NUL, so that the
// sanitizer sees any read past the end; returns the end state.
std::uintptr_t scanExactBuffer(TCustomHighlighter& h, const std::string& text, std::uintptr_t start)
{
    const auto buffer = exactCopy(text);
    // Set before BeginLine, which already scans the first token and needs the state for it.
    h.SetRangeState(start);
    h.BeginLine(buffer.get(), 0);
    h.ScanToLineEnd();
    // At the line's end the current token is the empty one at the NUL, so its start equals the
    // length of the text. A smaller value means that the scan stopped early. The text itself must
    // not contain a NUL.
    EXPECT_EQ(h.TokenStart(), static_cast<int>(text.size())) << "line \"" << text << "\" not scanned to its end";
    return h.GetRangeState();
}

// GoogleTest builds a new fixture for each case, but within a case the same highlighter scans the
// lines, the second pass and all the prefixes.
class TJavaSynScan : public testing::TestWithParam<ScanCase> {
protected:
    TJavaSyn h;
};

// Builds the expected lines from the case while checking the case itself, compares the tokens,
// then runs the second pass over the same texts.
TEST_P(TJavaSynScan, TokensAndStates)
{
    const ScanCase& c = GetParam();
    std::vector<std::string> texts;
    std::vector<ScannedLine> expected;
    std::uintptr_t state = c.start;
    for (const Line& line : c.lines) {
        ScannedLine e { state, line.end, tiled(line.tokens) };
        std::string joined;
        for (const Tok& t : line.tokens)
            joined += t.text;
        // Catches a slip in the table, such as a forgotten blank, before it can look like a fault
        // of the scanner. ASSERT leaves the test at once.
        ASSERT_EQ(joined, line.text) << "expected tokens do not tile the line";
        texts.push_back(line.text);
        expected.push_back(std::move(e));
        // The next line is expected to start where this one ends.
        state = line.end;
    }
    EXPECT_EQ(scanLines(h, texts, c.start), expected);

    // The editor's range pass goes through ScanToLineEnd and must end alike;
    // every prefix of every line must scan inside its own buffer.
    state = c.start;
    // The state reached by the scan is carried on here; the prefixes below do not touch it.
    for (std::size_t i = 0; i < texts.size(); ++i) {
        state = scanExactBuffer(h, texts[i], state);
        EXPECT_EQ(state, expected[i].end) << "range pass, line " << i;
        for (std::size_t n = 0; n < texts[i].size(); ++n)
            scanExactBuffer(h, texts[i].substr(0, n), expected[i].start);
    }
}

const ScanCase kScanCases[] = {
    { "EmptyLine", kNormal, { { "", kNormal, {} } } },
    { "Declaration", kNormal,
        { { "int x = 0x1F + 1.5e-3f;", kNormal,
            { { "Key", "int" }, { "Space", " " }, { "Identifier", "x" }, { "Space", " " }, { "Symbol", "=" }, { "Space", " " },
                { "Number", "0x1F" }, { "Space", " " }, { "Symbol", "+" }, { "Space", " " }, { "Number", "1.5e-3f" },
                { "Symbol", ";" } } } } },
    { "WordsAreCaseSensitive", kNormal,
        { { "class Class String ifx $x _y x1 synchronized synchronizedz", kNormal,
            { { "Key", "class" }, { "Space", " " }, { "Identifier", "Class" }, { "Space", " " }, { "Identifier", "String" },
                { "Space", " " }, { "Identifier", "ifx" }, { "Space", " " }, { "Identifier", "$x" }, { "Space", " " },
                { "Identifier", "_y" }, { "Space", " " }, { "Identifier", "x1" }, { "Space", " " }, { "Key", "synchronized" },
                { "Space", " " }, { "Identifier", "synchronizedz" } } } } },
    { "CommentsOnOneLine", kNormal,
        { { "/** doc */ a /* b */ c // d", kNormal,
            { { "Documentation", "/** doc */" }, { "Space", " " }, { "Identifier", "a" }, { "Space", " " },
                { "Comment", "/* b */" }, { "Space", " " }, { "Identifier", "c" }, { "Space", " " }, { "Comment", "// d" } } } } },
    { "EmptyDocCommentStaysOpen", kNormal,
        { { "/**/ x", kDoc, { { "Documentation", "/**/ x" } } },
            { "y */ z", kNormal, { { "Documentation", "y */" }, { "Space", " " }, { "Identifier", "z" } } } } },
    { "SlashStarSlashDoesNotClose", kNormal, { { "/*/ x */", kNormal, { { "Comment", "/*/ x */" } } } } },
    { "ThirdStarClosesDoc", kNormal, { { "/***/x", kNormal, { { "Documentation", "/***/" }, { "Identifier", "x" } } } } },
    { "BlockCommentOverEmptyLine", kNormal,
        { { "/* a", kBlock, { { "Comment", "/* a" } } }, { "", kBlock, {} },
            { "b */c", kNormal, { { "Comment", "b */" }, { "Identifier", "c" } } } } },
    { "OpenersAtLineEnd", kNormal,
        { { "a /*", kBlock, { { "Identifier", "a" }, { "Space", " " }, { "Comment", "/*" } } },
            { "*/ /**", kDoc, { { "Comment", "*/" }, { "Space", " " }, { "Documentation", "/**" } } } } },
    { "CommentClosesAndReopens", kBlock,
        { { "a */ /* b", kBlock, { { "Comment", "a */" }, { "Space", " " }, { "Comment", "/* b" } } } } },
    { "DocContinuationKeepsItsKind", kDoc, { { "text", kDoc, { { "Documentation", "text" } } } } },
    { "LineBreaksInsideComments", kNormal,
        { { "/* a\nb */ c\r\n/** d\re", kDoc,
            { { "Comment", "/* a" }, { "Space", "\n" }, { "Comment", "b */" }, { "Space", " " }, { "Identifier", "c" },
                { "Space", "\r\n" }, { "Documentation", "/** d" }, { "Space", "\r" }, { "Documentation", "e" } } } } },
    { "LineCommentStopsAtLineBreak", kNormal,
        { { "// x /* y\nz", kNormal, { { "Comment", "// x /* y" }, { "Space", "\n" }, { "Identifier", "z" } } } } },
    { "CompoundOperators", kNormal,
        { { ">>>= >>> >>= <<= && || ++ -- != == <= >= &= |= ^= %= *= /=", kNormal,
            { { "Symbol", ">>>=" }, { "Space", " " }, { "Symbol", ">>>" }, { "Space", " " }, { "Symbol", ">>=" }, { "Space", " " },
                { "Symbol", "<<=" }, { "Space", " " }, { "Symbol", "&&" }, { "Space", " " }, { "Symbol", "||" }, { "Space", " " },
                { "Symbol", "++" }, { "Space", " " }, { "Symbol", "--" }, { "Space", " " }, { "Symbol", "!=" }, { "Space", " " },
                { "Symbol", "==" }, { "Space", " " }, { "Symbol", "<=" }, { "Space", " " }, { "Symbol", ">=" }, { "Space", " " },
                { "Symbol", "&=" }, { "Space", " " }, { "Symbol", "|=" }, { "Space", " " }, { "Symbol", "^=" }, { "Space", " " },
                { "Symbol", "%=" }, { "Space", " " }, { "Symbol", "*=" }, { "Space", " " }, { "Symbol", "/=" } } } } },
    { "LongestOperatorFirst", kNormal,
        { { ">>>>= <<<= a+++b === !!= &|", kNormal,
            { { "Symbol", ">>>" }, { "Symbol", ">=" }, { "Space", " " }, { "Symbol", "<<" }, { "Symbol", "<=" }, { "Space", " " },
                { "Identifier", "a" }, { "Symbol", "++" }, { "Symbol", "+" }, { "Identifier", "b" }, { "Space", " " },
                { "Symbol", "==" }, { "Symbol", "=" }, { "Space", " " }, { "Symbol", "!" }, { "Symbol", "!=" }, { "Space", " " },
                { "Symbol", "&" }, { "Symbol", "|" } } } } },
    { "SingleCharacterSymbols", kNormal,
        { { "()[]{}.:;?~a/b", kNormal,
            { { "Symbol", "(" }, { "Symbol", ")" }, { "Symbol", "[" }, { "Symbol", "]" }, { "Symbol", "{" }, { "Symbol", "}" },
                { "Symbol", "." }, { "Symbol", ":" }, { "Symbol", ";" }, { "Symbol", "?" }, { "Symbol", "~" },
                { "Identifier", "a" }, { "Symbol", "/" }, { "Identifier", "b" } } } } },
    { "InvalidCharacters", kNormal,
        { { "a,b @Override #", kNormal,
            { { "Identifier", "a" }, { "Invalid", "," }, { "Identifier", "b" }, { "Space", " " }, { "Invalid", "@" },
                { "Identifier", "Override" }, { "Space", " " }, { "Invalid", "#" } } } } },
    { "IllegalCharacters", kNormal,
        { { "\\u0041`\x7f\x80\xff", kNormal,
            { { "IllegalChar", "\\" }, { "Identifier", "u0041" }, { "IllegalChar", "`" }, { "IllegalChar", "\x7f" },
                { "IllegalChar", "\x80" }, { "IllegalChar", "\xff" } } } } },
    { "Numbers", kNormal,
        { { "1..2 i-1 10-1 1e+5 .5 100L 0abc 9z", kNormal,
            { { "Number", "1" }, { "Symbol", "." }, { "Symbol", "." }, { "Number", "2" }, { "Space", " " }, { "Identifier", "i" },
                { "Symbol", "-" }, { "Number", "1" }, { "Space", " " }, { "Number", "10-1" }, { "Space", " " }, { "Number", "1e" },
                { "Symbol", "+" }, { "Number", "5" }, { "Space", " " }, { "Symbol", "." }, { "Number", "5" }, { "Space", " " },
                { "Number", "100L" }, { "Space", " " }, { "Number", "0abc" }, { "Space", " " }, { "Number", "9" },
                { "Identifier", "z" } } } } },
    { "CharacterLiterals", kNormal,
        { { "'\\'' 'a' '\"'", kNormal,
            { { "String", "'\\''" }, { "Space", " " }, { "String", "'a'" }, { "Space", " " }, { "String", "'\"'" } } } } },
    { "EscapedQuoteInString", kNormal,
        { { "\"a\\\"b\" x", kNormal, { { "String", "\"a\\\"b\"" }, { "Space", " " }, { "Identifier", "x" } } } } },
    { "TwoBackslashesDoNotClose", kNormal, { { "\"a\\\\\" b", kNormal, { { "String", "\"a\\\\\" b" } } } } },
    { "EmptyAndTripleQuotedStrings", kNormal,
        { { "\"\" \"\"\"abc\" x", kNormal,
            { { "String", "\"\"" }, { "Space", " " }, { "String", "\"\"\"abc\"" }, { "Space", " " }, { "Identifier", "x" } } } } },
    { "UnclosedStringsEndWithLine", kNormal,
        { { "\"ab", kNormal, { { "String", "\"ab" } } }, { "'x y", kNormal, { { "String", "'x y" } } },
            { "\"\"\" x", kNormal, { { "String", "\"\"\" x" } } } } },
    { "StringTakesTheBreakThatStopsIt", kNormal,
        { { "\"ab\ncd \"e\r\nf", kNormal,
            { { "String", "\"ab\n" }, { "Identifier", "cd" }, { "Space", " " }, { "String", "\"e\r" }, { "Space", "\n" },
                { "Identifier", "f" } } } } },
    { "BlanksAndLineBreaks", kNormal,
        { { " \t\x01\x1f a\r\nb\rc\nd", kNormal,
            { { "Space", " \t\x01\x1f " }, { "Identifier", "a" }, { "Space", "\r\n" }, { "Identifier", "b" }, { "Space", "\r" },
                { "Identifier", "c" }, { "Space", "\n" }, { "Identifier", "d" } } } } },
    { "StateZeroActsAsNormal", 0,
        { { "*/x", kNormal, { { "Symbol", "*" }, { "Symbol", "/" }, { "Identifier", "x" } } } } },
    { "UndefinedStateBecomesNormalOnEmptyLine", 7, { { "", kNormal, {} } } },
};

// Uses the name of the case in the test's name, so a single case can be picked with a filter.
INSTANTIATE_TEST_SUITE_P(TJavaSyn, TJavaSynScan, testing::ValuesIn(kScanCases),
    [](const testing::TestParamInfo<ScanCase>& info) { return std::string(info.param.name); });

// Reads chosen slots and compares their words in order, then hashes the same words directly. The
// table and the hash function are so checked one against the other.
TEST(TJavaSynTables, NamedSlots)
{
    struct Expected {
        std::size_t slot;
        std::vector<std::string_view> words; // in list order
    };
    // A small letter weighs one more than its place in the alphabet, so "if" is 10 + 7 = 17.
    // "break" is 3 + 19 + 6 + 2 + 12 = 42 and "for" is 7 + 16 + 19 = 42, which puts both in one
    // slot.
    const Expected table[] = {
        { 17, { "if" } },
        { 42, { "break", "for" } },
        { 45, { "else", "new" } },
        { 59, { "class", "float" } },
        { 76, { "const", "default" } },
        { 98, { "extends", "private" } },
        { 109, { "continue", "throws" } },
        { 172, { "synchronized" } },
    };
    for (const Expected& e : table) {
        std::vector<std::string_view> words;
        for (std::uint16_t i : java::kKeywordSlots.Slot(e.slot))
            words.push_back(java::kReservedWords[i]);
        EXPECT_EQ(words, e.words) << "slot " << e.slot;
        for (std::string_view w : e.words)
            EXPECT_EQ(java::wordHash(w), e.slot) << w;
    }
}

TEST(TJavaSynTables, SlotOccupancy)
{
    // One more than the largest hash, the 172 of "synchronized", so that this hash is still a
    // valid index.
    EXPECT_EQ(java::kKeywordSlotCount, 173u);
    EXPECT_EQ(java::kReservedWords.size(), 51u);
    // A set drops repeats, so the equal size shows that no word is listed twice.
    EXPECT_EQ(std::set<std::string_view>(java::kReservedWords.begin(), java::kReservedWords.end()).size(), 51u);

    // lowest starts above every slot number and highest at 0, so the first slot in use replaces
    // them.
    std::size_t words = 0, shared = 0, lowest = java::kKeywordSlotCount, highest = 0;
    for (std::size_t s = 0; s < java::kKeywordSlotCount; ++s) {
        const std::size_t n = java::kKeywordSlots.Slot(s).size();
        EXPECT_LE(n, 2u) << "slot " << s;
        words += n;
        // The comparison adds 1 for a slot with two words and 0 otherwise.
        shared += n == 2;
        if (n > 0) {
            lowest = std::min(lowest, s);
            highest = std::max(highest, s);
        }
    }
    EXPECT_EQ(words, 51u);
    // These are the six pairs spelt out in NamedSlots. Together with 39 slots of one word they
    // make 2 * 6 + 39 = 51 words.
    EXPECT_EQ(shared, 6u);
    EXPECT_EQ(lowest, 17u);
    EXPECT_EQ(highest, 172u);
}

// Small letters weigh one more than capitals. '@', '[', '`' and '{' lie just outside the two
// letter ranges and catch a bound that is off by one. 0xC1 and 0xE1 are 'A' and 'a' with the top
// bit set, and must not be taken for them.
TEST(TJavaSynTables, HashWeights)
{
    // clang-format off
    const std::pair<unsigned char, int> table[] = {
        { 'A', 1 }, { 'B', 2 }, { 'Z', 26 }, { 'a', 2 }, { 'b', 3 }, { 'z', 27 }, { '$', 0 }, { '_', 0 }, { '0', 0 }, { '9', 0 },
        { '@', 0 }, { '[', 0 }, { '`', 0 }, { '{', 0 }, { 0, 0 }, { 0xC1, 0 }, { 0xE1, 0 },
    };
    // clang-format on
    for (auto [c, weight] : table)
        EXPECT_EQ(java::kHashWeights[c], weight) << "code " << int(c);
}

// Each word against variants with the same hash (a "$" added; the letters
// reversed) or a changed letter case, which must all be identifiers.
TEST(TJavaSynTables, ReservedWordsScanExactly)
{
    const std::set<std::string_view> reserved(java::kReservedWords.begin(), java::kReservedWords.end());
    TJavaSyn h;
    for (std::string_view w : java::kReservedWords) {
        const std::string word(w);
        EXPECT_EQ(scanOne(h, word), single("Key", word));

        std::string capital = word;
        // Works for a word that starts with a small ASCII letter. The capital weighs one less, so
        // this variant has another hash, unlike the other three.
        capital[0] = static_cast<char>(capital[0] - 'a' + 'A');
        std::string reversed(word.rbegin(), word.rend());
        // "$" and "_" weigh 0 and the order of letters does not matter to a sum, so these variants
        // land in the word's own slot and only the comparison can turn them down.
        for (const std::string& variant : { capital, word + "$", "_" + word, reversed }) {
            // A variant may be a reserved word itself, and would then rightly scan as Key.
            if (!reserved.contains(variant)) {
                EXPECT_EQ(scanOne(h, variant), single("Identifier", variant)) << "variant of " << word;
            }
        }
    }
}

TEST(TJavaSynScanLimits, LongWordIsOneIdentifier)
{
    TJavaSyn h;
    // 1,048,576 letters of weight 27 add up to 28,311,552, far beyond the last slot, 172; the sum
    // must not be used as an index unchecked.
    const std::string word(1 << 20, 'z');
    // The "if" behind the long word has to be recognised, so the hash must start again from 0 for
    // each word.
    const std::vector<ScannedToken> expected = { { 0, "Identifier", word }, { 1 << 20, "Space", " " }, { (1 << 20) + 1, "Key", "if" } };
    EXPECT_EQ(scanOne(h, word + " if"), expected);
}

TEST(TJavaSynContract, EmptyLineAndTokensAfterLineEnd)
{
    TJavaSyn h;
    h.BeginLine("", 0);
    // BeginLine has scanned the first token, so an empty line is at its end at once, with no call
    // to NextToken.
    EXPECT_TRUE(h.AtLineEnd());
    EXPECT_EQ(h.TokenStart(), 0);
    EXPECT_EQ(h.TokenText(), "");
    EXPECT_EQ(h.TokenAttributes(), nullptr);

    h.BeginLine("ab", 0);
    h.ScanToLineEnd();
    // Asking for more after the end must leave the position at the NUL, however often it is done.
    h.NextToken();
    EXPECT_TRUE(h.AtLineEnd());
    EXPECT_EQ(h.TokenStart(), 2);
    EXPECT_EQ(h.TokenText(), "");
}

TEST(TJavaSynContract, RangeStateKeepsLowByteAndResetsToNormal)
{
    TJavaSyn h;
    EXPECT_EQ(h.GetRangeState(), kNormal);
    // Only the low byte counts: 0x1202 leaves 0x02, the documentation state.
    h.SetRangeState(0x1202);
    EXPECT_EQ(h.GetRangeState(), kDoc);
    h.ResetRangeState();
    EXPECT_EQ(h.GetRangeState(), kNormal);
}

TEST(TJavaSynContract, NamesAndFilter)
{
    TJavaSyn h;
    EXPECT_EQ(h.LanguageName(), "Java");
    EXPECT_EQ(h.DefaultFilter(), "Java files (*.java)|*.java");
    // Listed by the value of the kind, since the loop uses the index as the kind. The index after
    // the last name gives an empty string.
    const std::vector<std::string_view> kinds = { "Comment", "Documentation", "Identifier", "Invalid", "Key", "LineEnd", "Number",
        "Space", "String", "Symbol", "IllegalChar" };
    for (std::size_t k = 0; k < kinds.size(); ++k)
        EXPECT_EQ(h.TokenKindName(static_cast<int>(k)), kinds[k]);
    EXPECT_EQ(h.TokenKindName(static_cast<int>(kinds.size())), "");
}

TEST(TJavaSynContract, IdentCharsAreTheWordCharacters)
{
    const TCharSet chars = TJavaSyn().IdentChars();
    // An int counter, because an unsigned char could never reach 256 and the loop would not end.
    for (int c = 0; c < 256; ++c) {
        const bool word = c == '$' || c == '_' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        EXPECT_EQ(chars[static_cast<std::size_t>(c)], word) << "code " << c;
    }
}

TEST(TJavaSynAttributes, ListedByDisplayName)
{
    TJavaSyn h;
    const std::vector<std::string> names = { "Comment", "Documentation", "Identifier", "Invalid symbol", "Number",
        "Reserved word", "Space", "String", "Symbol" };
    // An ASSERT, since the loop dereferences what AttributeAt returns.
    ASSERT_EQ(h.AttributeCount(), 9);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(h.AttributeAt(i)->DisplayName(), names[static_cast<std::size_t>(i)]);
    // Compares addresses: the list hands out the very object the accessor refers to, so a change
    // made through either shows in both.
    EXPECT_EQ(h.AttributeAt(5), &h.KeyAttri());
    EXPECT_EQ(h.AttributeAt(-1), nullptr);
    EXPECT_EQ(h.AttributeAt(9), nullptr);
}

TEST(TJavaSynAttributes, ConstructorDefaults)
{
    TJavaSyn h;
    struct Expected {
        // A reference into h, so the table is built after h and is valid only as long as h lives.
        THighlightAttributes& attribute;
        const char* name;
        TColor foreground;
        TFontStyles style;
    };
    // Space is the one entry whose foreground is clWindow. The background has no column because
    // the loop expects clWindow for every entry.
    const Expected table[] = {
        { h.CommentAttri(), "Comment", clWindowText, { fsItalic } },
        { h.DocumentAttri(), "Documentation", clWindowText, { fsItalic } },
        { h.IdentifierAttri(), "Identifier", clWindowText, {} },
        { h.InvalidAttri(), "Invalid symbol", clWindowText, {} },
        { h.KeyAttri(), "Reserved word", clWindowText, { fsBold } },
        { h.NumberAttri(), "Number", clWindowText, {} },
        { h.SpaceAttri(), "Space", clWindow, {} },
        { h.StringAttri(), "String", clWindowText, {} },
        { h.SymbolAttri(), "Symbol", clWindowText, {} },
    };
    for (const Expected& e : table) {
        EXPECT_EQ(e.attribute.DisplayName(), e.name);
        EXPECT_EQ(e.attribute.Background(), clWindow) << e.name;
        EXPECT_EQ(e.attribute.Foreground(), e.foreground) << e.name;
        EXPECT_EQ(e.attribute.Style(), e.style) << e.name;
    }
}

TEST(TJavaSynAttributes, EveryKindHasItsAttribute)
{
    TJavaSyn h;
    // Indexed by the value of the kind. LineEnd has no attribute, and IllegalChar, the last kind,
    // shares the one for Invalid.
    const THighlightAttributes* expected[] = { &h.CommentAttri(), &h.DocumentAttri(), &h.IdentifierAttri(), &h.InvalidAttri(),
        &h.KeyAttri(), nullptr, &h.NumberAttri(), &h.SpaceAttri(), &h.StringAttri(), &h.SymbolAttri(), &h.InvalidAttri() };
    std::set<int> seen;
    h.BeginLine("/** d */ /* c */ x # 1 \"s\" ; \\ int", 0);
    for (;;) {
        // Done before the test for the line's end, so LineEnd is recorded and checked as well.
        seen.insert(h.TokenKind());
        EXPECT_EQ(h.TokenAttributes(), expected[h.TokenKind()]) << h.TokenKindName(h.TokenKind());
        if (h.AtLineEnd())
            break;
        h.NextToken();
    }
    // Fails when the line above no longer produces one of the kinds, which would otherwise go
    // unchecked.
    EXPECT_EQ(seen.size(), std::size(expected));
}

struct CountingListener final : HighlighterListener {
    int changes = 0;
    void HighlighterChanged(TCustomHighlighter&) override { ++changes; }
    void HighlighterDestroyed(TCustomHighlighter&) override { }
};

TEST(TJavaSynAttributes, EachChangeNotifiesOnce)
{
    TJavaSyn h;
    CountingListener listener;
    h.AddChangeListener(&listener);
    // The count is never reset: when attribute i has its turn, the i attributes before it have
    // each reported one change.
    for (int i = 0; i < h.AttributeCount(); ++i) {
        THighlightAttributes& a = *h.AttributeAt(i);
        // Writing back the present values must leave the count at i.
        a.SetStyle(a.Style());
        a.SetForeground(a.Foreground());
        EXPECT_EQ(listener.changes, i) << a.DisplayName() << " notified for an equal value";
        // Red differs from both foregrounds the constructor uses, so it counts as a change for
        // each attribute.
        a.SetForeground(clRed);
        EXPECT_EQ(listener.changes, i + 1) << a.DisplayName();
    }
    // The listener goes out of scope before h, which reports its own end to whoever is still
    // registered.
    h.RemoveChangeListener(&listener);
}

} // namespace
