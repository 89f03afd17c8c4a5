/*
 * Checks the HTML highlighter token by token, and the keyword and entity tables behind it. A table
 * of cases gives the lines, the tokens expected on each and the range state before and after; the
 * state that ends one line starts the next. Each case is scanned twice, once by tokens and once
 * with ScanToLineEnd, and both have to reach the same states. Later tests walk the tables
 * themselves, stop in the middle of a line to see what carries over to the next, and check the
 * attributes. Wherever a test sets a state by hand it does so before BeginLine, since BeginLine
 * already scans the first token with it.
 */
#include "HtmlSyn.h"
#include "HtmlTables.h"
#include "ScanCases.h"
#include "ScanHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

using R = HtmlRangeState;

// Range states travel through the highlighter as plain integers, so the enumerators need this cast
// for setting and comparing.
constexpr std::uintptr_t state(R r) { return static_cast<std::uintptr_t>(r); }

// The expected tokens of one line; their starts follow from the texts, so the
// expectation also says that the tokens tile the line.
ScannedLine line(std::uintptr_t start, std::uintptr_t end, const std::vector<Tok>& tokens)
{
    return { start, end, tiled(tokens) };
}

// For states that have a name. The integer overload above remains for values without an
// enumerator, such as the 6 and 200 in the last cases of the table.
ScannedLine line(R start, R end, const std::vector<Tok>& tokens) { return line(state(start), state(end), tokens); }

// One scan of consecutive lines. An element of lines may itself contain "\r" or "\n": such breaks
// come out as Space tokens inside one scanned line and do not start another entry in expected.
struct ScanCase {
    const char* name;
    std::vector<std::string> lines;
    // Needs one entry for each element of lines, and at least one, since the test reads front()
    // for the start state and expected[i] for the end state of line i. Empty tokens are written
    // out where the scanner gives them: "&amp;x" starts with an empty Text, because the entity is
    // announced by the Entity state and only read by the following token.
    std::vector<ScannedLine> expected; // the first line's start is the start state
};

// GoogleTest finds this by argument-dependent lookup and then prints the case's name in place of
// its raw bytes.
void PrintTo(const ScanCase& c, std::ostream* out) { *out << c.name; }

// Far longer than any tag name. The whole word has to stay one Identifier token, whereas a short
// unknown name such as "foo" is expected to be an UndefKey.
const std::string kLongTagWord = "<" + std::string(300, 'z') + ">";
// A tag word takes in the digits that follow its letters and ends after them: "h1x" splits into
// "h1" and "x", but here the h and its hundred digits stay together.
const std::string kLongDigitRun = "<h" + std::string(100, '9') + ">";

// clang-format off
const std::vector<ScanCase> kScanCases = {
    { "BoldTag", { "<b>bold</b>" },
        { line(R::Text, R::Text,
            { { "Symbol", "<" }, { "Key", "b" }, { "Symbol", ">" }, { "Text", "bold" }, { "Symbol", "<" },
                { "Key", "/b" }, { "Symbol", ">" } }) } },
    { "TagNamesIgnoreCase", { "<H1>", "<h1>" },
        { line(R::Text, R::Text, { { "Symbol", "<" }, { "Key", "H1" }, { "Symbol", ">" } }),
            line(R::Text, R::Text, { { "Symbol", "<" }, { "Key", "h1" }, { "Symbol", ">" } }) } },
    { "TagWordEndsAfterItsDigits", { "<h1x>", "<h10>", "<h7>" },
        { line(R::Text, R::Text, { { "Symbol", "<" }, { "Key", "h1" }, { "Identifier", "x" }, { "Symbol", ">" } }),
            line(R::Text, R::Text, { { "Symbol", "<" }, { "UndefKey", "h10" }, { "Symbol", ">" } }),
            line(R::Text, R::Text, { { "Symbol", "<" }, { "UndefKey", "h7" }, { "Symbol", ">" } }) } },
    { "UnknownTagNames", { "<foo>", "</br>", "<br>", "</blockquotes>", "</blockquote>" },
        { line(R::Text, R::Text, { { "Symbol", "<" }, { "UndefKey", "foo" }, { "Symbol", ">" } }),
            line(R::Text, R::Text, { { "Symbol", "<" }, { "UndefKey", "/br" }, { "Symbol", ">" } }),
            line(R::Text, R::Text, { { "Symbol", "<" }, { "Key", "br" }, { "Symbol", ">" } }),
            line(R::Text, R::Text, { { "Symbol", "<" }, { "Identifier", "/blockquotes" }, { "Symbol", ">" } }),
            line(R::Text, R::Text, { { "Symbol", "<" }, { "Key", "/blockquote" }, { "Symbol", ">" } }) } },
    { "LongTagWordsAreIdentifiers", { kLongTagWord, kLongDigitRun },
        { line(R::Text, R::Text, { { "Symbol", "<" }, { "Identifier", std::string(300, 'z') }, { "Symbol", ">" } }),
            line(R::Text, R::Text,
                { { "Symbol", "<" }, { "Identifier", "h" + std::string(100, '9') }, { "Symbol", ">" } }) } },
    { "Doctype", { "<!DOCTYPE html>" },
        { line(R::Text, R::Text,
            { { "Symbol", "<" }, { "Key", "!DOCTYPE" }, { "Space", " " }, { "Identifier", "html" },
                { "Symbol", ">" } }) } },
    { "EmptyTagName", { "<-x>", "<\xE9t\xE9>" },
        { line(R::Text, R::Text,
              { { "Symbol", "<" }, { "UndefKey", "" }, { "Identifier", "-x" }, { "Symbol", ">" } }),
            line(R::Text, R::Text,
                { { "Symbol", "<" }, { "UndefKey", "" }, { "Identifier", "\xE9t\xE9" }, { "Symbol", ">" } }) } },
    { "TagOpenCutByLineEnd", { "<!-", "<%" },
        { line(R::Text, R::InTag, { { "Symbol", "<" }, { "UndefKey", "!" }, { "Identifier", "-" } }),
            line(R::InTag, R::Asp, { { "Asp", "<%" } }) } },
    { "EmptyTagAndNeighbours", { "<><i>" },
        { line(R::Text, R::Text,
            { { "Symbol", "<" }, { "Symbol", ">" }, { "Symbol", "<" }, { "Key", "i" }, { "Symbol", ">" } }) } },
    { "AttributesAndValues", { "<a href=x.htm name = n>" },
        { line(R::Text, R::Text,
            { { "Symbol", "<" }, { "Key", "a" }, { "Space", " " }, { "Identifier", "href" }, { "Symbol", "=" },
                { "Value", "x.htm" }, { "Space", " " }, { "Identifier", "name" }, { "Space", " " },
                { "Symbol", "=" }, { "Space", " " }, { "Value", "n" }, { "Symbol", ">" } }) } },
    { "ValueRunsOverAmpersandQuoteAndEquals", { "<a href=x?a=1&b=2>", "<a b=c\"d=e>" },
        { line(R::Text, R::Text,
              { { "Symbol", "<" }, { "Key", "a" }, { "Space", " " }, { "Identifier", "href" }, { "Symbol", "=" },
                  { "Value", "x?a=1&b=2" }, { "Symbol", ">" } }),
            line(R::Text, R::Text,
                { { "Symbol", "<" }, { "Key", "a" }, { "Space", " " }, { "Identifier", "b" }, { "Symbol", "=" },
                    { "Value", "c\"d=e" }, { "Symbol", ">" } }) } },
    { "IdentifierStopsAtQuoteAndEquals", { "<a b\"c\"=d>" },
        { line(R::Text, R::Text,
            { { "Symbol", "<" }, { "Key", "a" }, { "Space", " " }, { "Identifier", "b" }, { "String", "\"c\"" },
                { "Symbol", "=" }, { "Value", "d" }, { "Symbol", ">" } }) } },
    { "QuotedValueOnlyAfterEquals", { "<a href = \"x y\">", "<a \"q\" x>", "<\"q\"b>" },
        { line(R::Text, R::Text,
              { { "Symbol", "<" }, { "Key", "a" }, { "Space", " " }, { "Identifier", "href" }, { "Space", " " },
                  { "Symbol", "=" }, { "Space", " " }, { "Value", "\"x y\"" }, { "Symbol", ">" } }),
            line(R::Text, R::Text,
                { { "Symbol", "<" }, { "Key", "a" }, { "Space", " " }, { "String", "\"q\"" }, { "Space", " " },
                    { "Identifier", "x" }, { "Symbol", ">" } }),
            // A string before the tag name leaves the name to come.
            line(R::Text, R::Text, { { "Symbol", "<" }, { "String", "\"q\"" }, { "Key", "b" }, { "Symbol", ">" } }) } },
    { "TextRunsOverBlanksQuotesAndBrackets", { " a > \"b\" = c" },
        { line(R::Text, R::Text, { { "Text", " a > \"b\" = c" } }) } },
    { "EntityAtLineStart", { "&amp;x", "&AMP;" },
        { line(R::Text, R::Text, { { "Text", "" }, { "And", "&amp;" }, { "Text", "x" } }),
            line(R::Text, R::Text, { { "Text", "" }, { "And", "&AMP;" } }) } },
    { "EntityInText", { "a&lt;b", "x&#9;&gt;" },
        { line(R::Text, R::Text, { { "Text", "a" }, { "And", "&lt;" }, { "Text", "b" } }),
            line(R::Text, R::Text, { { "Text", "x" }, { "And", "&#9;" }, { "Text", "" }, { "And", "&gt;" } }) } },
    { "UnknownEntitiesAreText", { "&foo;", "&nbspx", "&#09;", "a&am", "x&" },
        { line(R::Text, R::Text, { { "Text", "&foo;" } }), line(R::Text, R::Text, { { "Text", "&nbspx" } }),
            line(R::Text, R::Text, { { "Text", "&#09;" } }), line(R::Text, R::Text, { { "Text", "a&am" } }),
            line(R::Text, R::Text, { { "Text", "x&" } }) } },
    { "AmpersandEndsTag", { "<a href=&amp;>" },
        { line(R::Text, R::Text,
            { { "Symbol", "<" }, { "Key", "a" }, { "Space", " " }, { "Identifier", "href" }, { "Symbol", "=" },
                { "Symbol", "" }, { "Text", "" }, { "And", "&amp;" }, { "Text", ">" } }) } },
    // At a line's start no earlier token has a kind to keep, so the empty token is Text.
    { "AmpersandStartsLineInTag", { "<a", "&amp;x" },
        { line(R::Text, R::InTag, { { "Symbol", "<" }, { "Key", "a" } }),
            line(R::InTag, R::Text, { { "Text", "" }, { "Text", "" }, { "And", "&amp;" }, { "Text", "x" } }) } },
    { "EntityStateWithNothingPending", { "x" },
        { line(R::Entity, R::Text, { { "Text", "" }, { "Text", "x" } }) } },
    { "EntityStateOnEmptyLine", { "" }, { line(R::Entity, R::Text, { { "Text", "" } }) } },
    { "CommentOverThreeLines", { "<!-- a", "b -- >", "c -->d" },
        { line(R::Text, R::Comment, { { "Comment", "<!--" }, { "Comment", " a" } }),
            line(R::Comment, R::Comment, { { "Comment", "b -- >" } }),
            line(R::Comment, R::Text, { { "Comment", "c -->" }, { "Text", "d" } }) } },
    { "CommentClosedAtOnce", { "<!-->x" },
        { line(R::Text, R::Text, { { "Comment", "<!--" }, { "Comment", ">" }, { "Text", "x" } }) } },
    { "CommentCloserSplitOverLines", { "<!-- a --", ">b" },
        { line(R::Text, R::Comment, { { "Comment", "<!--" }, { "Comment", " a --" } }),
            line(R::Comment, R::Comment, { { "Comment", ">b" } }) } },
    { "AspClosedAtOnce", { "<%>y" },
        { line(R::Text, R::Text, { { "Asp", "<%" }, { "Asp", ">" }, { "Text", "y" } }) } },
    { "AspOverLines", { "<% a", "%>z" },
        { line(R::Text, R::Asp, { { "Asp", "<%" }, { "Asp", " a" } }),
            line(R::Asp, R::Text, { { "Asp", "%>" }, { "Text", "z" } }) } },
    { "AspCloserSplitOverLines", { "<% a%", ">b" },
        { line(R::Text, R::Asp, { { "Asp", "<%" }, { "Asp", " a%" } }),
            line(R::Asp, R::Asp, { { "Asp", ">b" } }) } },
    { "AspAroundLineBreak", { "<% a\r\nb%>c" },
        { line(R::Text, R::Text,
            { { "Asp", "<%" }, { "Asp", " a" }, { "Space", "\r\n" }, { "Asp", "b%>" }, { "Text", "c" } }) } },
    { "TagOverThreeLines", { "<a", "href=\"x", "y\">t" },
        { line(R::Text, R::InTag, { { "Symbol", "<" }, { "Key", "a" } }),
            line(R::InTag, R::InTag, { { "Identifier", "href" }, { "Symbol", "=" }, { "Value", "\"x" } }),
            line(R::InTag, R::InTag, { { "Identifier", "y" }, { "String", "\">t" } }) } },
    { "TagNameOnNextLine", { "<", "b>" },
        { line(R::Text, R::TagName, { { "Symbol", "<" } }),
            line(R::TagName, R::Text, { { "Key", "b" }, { "Symbol", ">" } }) } },
    { "ValueOnNextLine", { "<a href=", "\"x\">" },
        { line(R::Text, R::AfterEquals,
              { { "Symbol", "<" }, { "Key", "a" }, { "Space", " " }, { "Identifier", "href" }, { "Symbol", "=" } }),
            line(R::AfterEquals, R::Text, { { "Value", "\"x\"" }, { "Symbol", ">" } }) } },
    { "StringEndsBeforeLineBreak", { "<a \"x\ry" },
        { line(R::Text, R::InTag,
            { { "Symbol", "<" }, { "Key", "a" }, { "Space", " " }, { "String", "\"x" }, { "Space", "\r" },
                { "Identifier", "y" } }) } },
    { "EmptyLinesPassTheirRangeOn", { "<!--", "", "--> <a", "", ">" },
        { line(R::Text, R::Comment, { { "Comment", "<!--" } }), line(R::Comment, R::Comment, {}),
            line(R::Comment, R::InTag,
                { { "Comment", "-->" }, { "Text", " " }, { "Symbol", "<" }, { "Key", "a" } }),
            line(R::InTag, R::InTag, {}), line(R::InTag, R::Text, { { "Symbol", ">" } }) } },
    // A tab ends a run of blanks but starts one.
    { "BlanksAndTabs", { "\t\t x", "<a \x01\t b>" },
        { line(R::Text, R::Text, { { "Space", "\t" }, { "Space", "\t " }, { "Text", "x" } }),
            line(R::Text, R::Text,
                { { "Symbol", "<" }, { "Key", "a" }, { "Space", " \x01" }, { "Space", "\t " },
                    { "Identifier", "b" }, { "Symbol", ">" } }) } },
    { "LineBreaksInText", { "a\r\nb\rc\nd" },
        { line(R::Text, R::Text,
            { { "Text", "a" }, { "Space", "\r\n" }, { "Text", "b" }, { "Space", "\r" }, { "Text", "c" },
                { "Space", "\n" }, { "Text", "d" } }) } },
    { "ControlCharactersInText", { "a\x01" "b\x1f" },
        { line(R::Text, R::Text, { { "Text", "a" }, { "Space", "\x01" }, { "Text", "b" }, { "Space", "\x1f" } }) } },
    { "UndefinedRangeActsAsInTag", { "ab=c d" },
        { line(6, state(R::InTag),
            { { "Identifier", "ab" }, { "Symbol", "=" }, { "Value", "c" }, { "Space", " " },
                { "Identifier", "d" } }) } },
    { "UndefinedRangeStaysUntilChanged", { "x\"y\"" },
        { line(200, 200, { { "Identifier", "x" }, { "String", "\"y\"" } }) } },
};
// clang-format on

class THtmlSynScan : public testing::TestWithParam<ScanCase> { };

// Compares the full token list first, then repeats the case with ScanToLineEnd, which shows no
// tokens but has to leave the same range states behind.
TEST_P(THtmlSynScan, TokensAndStates)
{
    const ScanCase& c = GetParam();
    THtmlSyn h;
    // The comparison covers both states of each line as well as the start, kind and text of each
    // token, so empty tokens and their order count too.
    EXPECT_EQ(scanLines(h, c.lines, c.expected.front().start), c.expected);

    // ScanToLineEnd reaches the same states, reading no byte after a line's NUL.
    std::uintptr_t range = c.expected.front().start;
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
        // A new buffer for each line, kept alive until the scan of that line is over.
        const auto text = exactCopy(c.lines[i]);
        // Has to come before BeginLine. With the state set afterwards, the line's first token
        // would already have been scanned under the state left by the line before.
        h.SetRangeState(range);
        h.BeginLine(text.get(), static_cast<int>(i));
        h.ScanToLineEnd();
        // Carries the state the scanner really reached, not the expected one, into the next line,
        // so a wrong state also shows in the lines that follow.
        range = h.GetRangeState();
        EXPECT_EQ(range, c.expected[i].end) << "line " << i;
    }
}

// The names become part of the test names, so a case name must be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(THtmlSyn, THtmlSynScan, testing::ValuesIn(kScanCases),
    [](const testing::TestParamInfo<ScanCase>& info) { return std::string(info.param.name); });

// The tokens of one line scanned in text.
std::vector<ScannedToken> tokensOf(const std::string& text)
{
    // Uses a new highlighter for each call, so nothing left over from an earlier text can affect
    // the result. The scan starts in the Text state.
    THtmlSyn h;
    return scanLines(h, { text }, state(R::Text)).front().tokens;
}

// Token 0 is the "<" and token 1 the tag word. This holds only for a word the scanner can begin a
// tag name with: "-x" would give the empty UndefKey here, with "-x" following as an Identifier. A
// missing token makes at() throw.
ScannedToken tagWordOf(const std::string& word) { return tokensOf("<" + word + ">").at(1); }

std::string lowerCase(std::string s)
{
    // Taking the byte as unsigned char matters, because std::tolower is undefined for negative
    // values other than EOF.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

std::string upperCase(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::toupper(c); });
    return s;
}

// The slot that holds the keyword spelt `text`, or -1.
int slotOf(const std::string& text)
{
    // Searches the slots themselves and computes no hash, so the result tells where the table
    // really holds the word. The comparison is exact, and the table spells its words in capitals:
    // "h1" would give -1.
    for (int s = 0; s < html::kKeywordSlotCount; ++s)
        for (const std::uint16_t i : html::kTagKeywordSlots.Slot(static_cast<std::size_t>(s)))
            if (html::kTagKeywords[i].Text() == text)
                return s;
    return -1;
}

TEST(THtmlSynTables, TagKeywordCounts)
{
    // Each name gives one keyword, and each name that can close gives a second one with "/" in
    // front: 109 + 89 = 198.
    EXPECT_EQ(html::kTagNames.size(), 109u);
    EXPECT_EQ(std::count_if(html::kTagNames.begin(), html::kTagNames.end(), [](const auto& t) { return t.closes; }), 89);
    EXPECT_EQ(html::kTagKeywords.size(), 198u);
    std::set<std::string> distinct;
    for (const html::TagKeyword& k : html::kTagKeywords)
        distinct.insert(k.Text());
    // As many distinct spellings as keywords, so no keyword is listed twice.
    EXPECT_EQ(distinct.size(), 198u);
    EXPECT_EQ(distinct.count("/BR"), 0u);
    EXPECT_EQ(distinct.count("/DOCTYPE"), 0u);
    EXPECT_EQ(distinct.count("/!DOCTYPE"), 0u);
    EXPECT_EQ(distinct.count("/XMP"), 1u);
}

TEST(THtmlSynTables, KeywordSlots)
{
    // "H1" and "I" share slot 9, so a lookup cannot go by the slot alone and has to compare the
    // letters.
    EXPECT_EQ(slotOf("H1"), 9);
    EXPECT_EQ(slotOf("I"), 9);
    // "/H1" lies 131 - 9 = 122 slots after "H1", which is the weight of the "/".
    EXPECT_EQ(slotOf("/H1"), 131);
    EXPECT_EQ(slotOf("/BLOCKQUOTE"), 243);
    EXPECT_EQ(slotOf("!DOCTYPE"), 211);
    EXPECT_EQ(slotOf("A"), 1);

    // The loop gathers the fill of the table: how many entries there are, the fullest slot, and
    // the first and last slots in use.
    std::size_t placed = 0;
    std::size_t most = 0;
    int lowest = -1;
    int highest = -1;
    for (int s = 0; s < html::kKeywordSlotCount; ++s) {
        const auto slot = html::kTagKeywordSlots.Slot(static_cast<std::size_t>(s));
        // A keyword in a slot other than its own hash would never be found by a scan, so each
        // entry is checked against the slot it lies in.
        for (const std::uint16_t i : slot)
            EXPECT_EQ(html::kTagKeywords[i].Hash(), s) << html::kTagKeywords[i].Text();
        placed += slot.size();
        most = std::max(most, slot.size());
        if (!slot.empty()) {
            // Set once, at the first slot that holds something, while highest is overwritten each
            // time and ends at the last one.
            lowest = lowest < 0 ? s : lowest;
            highest = s;
        }
    }
    // Equal to the number of keywords, so the slots hold neither too few nor too many entries.
    EXPECT_EQ(placed, 198u);
    EXPECT_EQ(most, 3u);
    EXPECT_EQ(lowest, 1);
    // The slot of "/BLOCKQUOTE". The scan case with one more letter, "/blockquotes", has a hash
    // beyond it and is expected as an Identifier.
    EXPECT_EQ(highest, 243);
    // The values fit letters counted from A = 1 to Z = 26: ACRONYM and OPTION both add up to 89,
    // and 122 for the "/" makes 211. DOCTYPE adds up to 88, which leaves 123 for the "!".
    EXPECT_EQ(html::kTagKeywordSlots.Slot(211).size(), 3u); // "/ACRONYM", "/OPTION", "!DOCTYPE"
}

// Scans each keyword between "<" and ">" in capitals and in small letters, then a changed word
// that only the letter comparison can tell from a keyword.
TEST(THtmlSynTables, EveryTagKeywordScansAsKeyInEitherCase)
{
    std::set<std::string> keywords;
    for (const html::TagKeyword& k : html::kTagKeywords)
        keywords.insert(k.Text());
    for (const std::string& word : keywords) {
        // The token keeps the spelling of the text, and starts at 1 because of the "<" in front.
        for (const std::string& spelt : { word, lowerCase(word) })
            EXPECT_EQ(tagWordOf(spelt), (ScannedToken { 1, "Key", spelt }));

        // Same length and hash, other letters: the comparison has to tell.
        std::string other = word;
        // Leaves out Z, which could not be raised and stay a letter; the search from the end
        // leaves out A, which could not be lowered.
        const auto first = other.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXY");
        const auto last = other.find_last_of("BCDEFGHIJKLMNOPQRSTUVWXYZ");
        // Nothing to exchange. In "H1" both searches find the H, and raising and lowering the same
        // letter would give the keyword back.
        if (first == std::string::npos || last == std::string::npos || first == last)
            continue;
        // One letter up and one down keep the sum: "BR" becomes "CQ", and 2 + 18 = 3 + 17.
        ++other[first];
        --other[last];
        // The changed word might happen to be another keyword, and that one rightly scans as Key.
        if (!keywords.contains(other)) {
            EXPECT_EQ(tagWordOf(other).kind, "UndefKey") << other;
        }
    }
}

// Puts a "/" before each name, whether or not it can close. The word stays one token either way;
// only its kind depends on closes, so "/br" is an UndefKey.
TEST(THtmlSynTables, OpenOnlyNamesHaveNoClosingForm)
{
    for (const html::TagName& t : html::kTagNames) {
        const std::string closing = "/" + std::string(t.name);
        const ScannedToken token = tagWordOf(closing);
        EXPECT_EQ(token.text, closing);
        EXPECT_EQ(token.kind == "Key", t.closes) << closing;
    }
}

TEST(THtmlSynTables, EveryEntityScansAsAnd)
{
    EXPECT_EQ(html::kEntities.size(), 151u);
    EXPECT_EQ(html::kEntities.front(), "&amp;");
    for (const std::string_view e : html::kEntities) {
        // The table's own spelling is tried along with both cases, as entities are matched without
        // regard to case.
        for (const std::string& spelt : { std::string(e), upperCase(std::string(e)), lowerCase(std::string(e)) }) {
            // For "&amp;" the entity starts at 1, after the "x", and the "y" at 1 + 5 = 6.
            const std::vector<ScannedToken> expected
                = { { 0, "Text", "x" }, { 1, "And", spelt }, { 1 + static_cast<int>(spelt.size()), "Text", "y" } };
            EXPECT_EQ(tokensOf("x" + spelt + "y"), expected);
        }
        // Without its last character the entity no longer matches: "x&ampy" has to come out as a
        // single Text token, with no break at the "&".
        const std::string cut = "x" + std::string(e.substr(0, e.size() - 1)) + "y";
        EXPECT_EQ(tokensOf(cut), (std::vector<ScannedToken> { { 0, "Text", cut } }));
    }
}

// A line stopped right after the text before "&amp;" leaves that entity pending.
class THtmlSynPendingEntity : public testing::Test {
protected:
    // Stops after the first token. The scanner has already seen the entity behind the "a" and
    // moved to the Entity state, but has not yet read it; the tests start from this point.
    void SetUp() override
    {
        h.BeginLine(stopped.c_str(), 0);
        // A failed ASSERT in SetUp keeps the test body from running on a wrong starting point.
        ASSERT_EQ(h.TokenText(), "a");
        ASSERT_EQ(h.GetRangeState(), state(R::Entity));
    }

    // The tokens from the current one up to the line's end.
    std::vector<ScannedToken> rest()
    {
        std::vector<ScannedToken> tokens;
        // The limit of ten tokens ends the loop even if the scanner kept giving empty tokens
        // without moving on. The line end token is not included.
        for (; !h.AtLineEnd() && tokens.size() < 10; h.NextToken())
            tokens.push_back({ h.TokenStart(), std::string(h.TokenKindName(h.TokenKind())), h.TokenText() });
        return tokens;
    }

    THtmlSyn h;
    // A member, so that its characters stay valid for as long as the test may go on scanning them.
    const std::string stopped = "a&amp;";
};

// The Entity state is put back by hand, yet the new line holds no entity. An empty Text token is
// expected and the state falls back to Text, with "x" scanned afresh.
TEST_F(THtmlSynPendingEntity, NextLineDoesNotTakeIt)
{
    // Two bytes in all. Taking the five characters of the earlier entity from here would read
    // beyond the buffer.
    const auto text = exactCopy("x");
    h.SetRangeState(state(R::Entity));
    h.BeginLine(text.get(), 1);
    EXPECT_EQ(rest(), (std::vector<ScannedToken> { { 0, "Text", "" }, { 0, "Text", "x" } }));
    EXPECT_EQ(h.GetRangeState(), state(R::Text));
}

// The new line has its "&" at position 1, just where the pending entity of the old line was, so
// the position alone must not bring it back. The "&" ends the tag with an empty token that keeps
// the kind of the Space before it, and then counts as plain text.
TEST_F(THtmlSynPendingEntity, AmpersandAtTheSamePlaceOnNextLineIsText)
{
    const auto text = exactCopy(" &");
    h.SetRangeState(state(R::InTag));
    h.BeginLine(text.get(), 1);
    EXPECT_EQ(rest(), (std::vector<ScannedToken> { { 0, "Space", " " }, { 1, "Space", "" }, { 1, "Text", "&" } }));
    EXPECT_EQ(h.GetRangeState(), state(R::Text));
}

// Changes the state in the middle of the line, so that the entity is passed over as Asp text.
// Asking for an entity after that must not find the old one.
TEST_F(THtmlSynPendingEntity, IsDroppedOnceThePositionMoves)
{
    const auto text = exactCopy(stopped);
    h.SetRangeState(state(R::Text));
    h.BeginLine(text.get(), 0);
    h.SetRangeState(state(R::Asp));
    // The Asp state reads the "&amp;" as its own text, which moves the position from 1 to 6, the
    // end of the line.
    h.NextToken();
    EXPECT_EQ(h.TokenText(), "&amp;");
    h.SetRangeState(state(R::Entity));
    h.NextToken();
    // Nothing is pending at position 6, so the token is empty and keeps the kind of the one before
    // it, Asp.
    EXPECT_EQ(rest(), (std::vector<ScannedToken> { { 6, "Asp", "" } }));
    EXPECT_EQ(h.GetRangeState(), state(R::Text));
}

// An empty token normally keeps the kind of the token before it. The first line is left at its
// "<", so that a Symbol would still be there to be taken over wrongly by the next line.
TEST(THtmlSyn, EmptyTokenAtLineStartIsTextAfterAStoppedLine)
{
    THtmlSyn h;
    h.BeginLine("<a", 0);
    ASSERT_EQ(h.TokenKind(), static_cast<int>(HtmlTokenKind::Symbol));
    h.SetRangeState(state(R::InTag));
    h.BeginLine("&x", 1);
    EXPECT_EQ(h.TokenKind(), static_cast<int>(HtmlTokenKind::Text));
    EXPECT_EQ(h.TokenLength(), 0);
}

// "!" weighs 123, by the slot of "!DOCTYPE", so the sum is 18,000,000 * 123 = 2,214,000,000, more
// than the 2,147,483,647 a signed 32-bit number can hold. The word still has to come out as one
// Identifier of full length.
TEST(THtmlSyn, TagWordHashDoesNotOverflow)
{
    // Enough "!" to overflow a 32-bit sum of their weights.
    const std::string bangs(18'000'000, '!'); // NOLINT(bugprone-string-constructor): the length is the point
    const auto text = exactCopy("<" + bangs);
    THtmlSyn h;
    h.BeginLine(text.get(), 0);
    // BeginLine has read only the "<"; this call reads the whole run.
    h.NextToken();
    EXPECT_EQ(h.TokenKind(), static_cast<int>(HtmlTokenKind::Identifier));
    EXPECT_EQ(h.TokenLength(), static_cast<int>(bangs.size()));
}

TEST(THtmlSyn, RangeStartsAndResetsToText)
{
    THtmlSyn h;
    // 5 is the value of the Text state. It is written as a number here to hold the value itself,
    // not just the enumerator.
    EXPECT_EQ(h.GetRangeState(), 5u);
    h.SetRangeState(state(R::Comment));
    h.ResetRangeState();
    EXPECT_EQ(h.GetRangeState(), 5u);
}

TEST(THtmlSyn, KindNamesAndRangeValues)
{
    // In the order of the kinds' values, as the loop uses the index as the kind. Index 12 is the
    // first one past the end and has an empty name.
    const std::vector<std::string> names
        = { "And", "Asp", "Comment", "Identifier", "Key", "LineEnd", "Space", "String", "Symbol", "Text", "UndefKey", "Value" };
    THtmlSyn h;
    for (std::size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(h.TokenKindName(static_cast<int>(i)), names[i]);
    EXPECT_EQ(h.TokenKindName(12), "");
    // No enumerator has the value 6, which is why the scan table can use it as an undefined state.
    const std::vector<std::pair<R, int>> ranges
        = { { R::Entity, 0 }, { R::Asp, 1 }, { R::Comment, 2 }, { R::TagName, 3 }, { R::InTag, 4 }, { R::Text, 5 },
              { R::AfterEquals, 7 } };
    for (const auto& [range, value] : ranges)
        EXPECT_EQ(static_cast<int>(range), value);
}

TEST(THtmlSyn, LanguageFilterAndWordCharacters)
{
    THtmlSyn h;
    EXPECT_EQ(h.LanguageName(), "HTML Document");
    EXPECT_EQ(h.DefaultFilter(), "HTML Document (*.htm,*.html)|*.htm;*.html");
    const TCharSet chars = h.IdentChars();
    // 10 digits and 2 * 26 letters. "!" and "/" can begin a tag word for the scanner, but they are
    // not word characters here.
    EXPECT_EQ(chars.count(), 62u);
    for (const char c : std::string("09AZaz"))
        EXPECT_TRUE(chars.test(static_cast<unsigned char>(c))) << c;
    for (const char c : std::string("_!/-&<"))
        EXPECT_FALSE(chars.test(static_cast<unsigned char>(c))) << c;
}

struct AttributeDefaults {
    // The accessor is const yet returns a reference that can be changed, so one table serves both
    // the test that reads the defaults and the one that alters them.
    THighlightAttributes& (THtmlSyn::*attribute)() const;
    const char* name;
    TFontStyles style;
    TColor foreground;
    TColor background;
};

const std::vector<AttributeDefaults> kAttributeDefaults = {
    { &THtmlSyn::ASPAttri, "Asp", {}, clBlack, clYellow },
    { &THtmlSyn::CommentAttri, "Comment", {}, clWindowText, clWindow },
    { &THtmlSyn::IdentifierAttri, "Identifier", { fsBold }, clWindowText, clWindow },
    { &THtmlSyn::KeyAttri, "Reserved word", { fsBold }, 0x00FF0080, clWindow },
    { &THtmlSyn::SpaceAttri, "Space", {}, clWindowText, clWindow },
    { &THtmlSyn::SymbolAttri, "Symbol", { fsBold }, clWindowText, clWindow },
    { &THtmlSyn::TextAttri, "Text", {}, clWindowText, clWindow },
    { &THtmlSyn::UndefKeyAttri, "Unknown word", { fsBold }, clRed, clWindow },
    { &THtmlSyn::ValueAttri, "Value", {}, 0x00FF8000, clWindow },
    { &THtmlSyn::AndAttri, "Escape ampersand", { fsBold }, clLime, clWindow },
};

TEST(THtmlSynAttributes, ListedByDisplayName)
{
    THtmlSyn h;
    const std::vector<std::string> sorted = { "Asp", "Comment", "Escape ampersand", "Identifier", "Reserved word", "Space",
        "Symbol", "Text", "Unknown word", "Value" };
    // An ASSERT, because the loop dereferences the pointer AttributeAt returns for each of the ten
    // indexes.
    ASSERT_EQ(h.AttributeCount(), 10);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(h.AttributeAt(i)->DisplayName(), sorted[static_cast<std::size_t>(i)]);
    EXPECT_EQ(h.AttributeAt(10), nullptr);
}

TEST(THtmlSynAttributes, ConstructorDefaults)
{
    THtmlSyn h;
    for (const AttributeDefaults& d : kAttributeDefaults) {
        // The inner parentheses are required: a call binds tighter than the .* operator.
        const THighlightAttributes& a = (h.*d.attribute)();
        EXPECT_EQ(a.DisplayName(), d.name);
        EXPECT_EQ(a.Style(), d.style) << d.name;
        EXPECT_EQ(a.Foreground(), d.foreground) << d.name;
        EXPECT_EQ(a.Background(), d.background) << d.name;
    }
}

struct CountingListener final : HighlighterListener {
    void HighlighterChanged(TCustomHighlighter&) override { ++changes; }
    void HighlighterDestroyed(TCustomHighlighter&) override { }
    int changes = 0;
};

TEST(THtmlSynAttributes, EveryAttributeReportsItsChanges)
{
    THtmlSyn h;
    CountingListener listener;
    h.AddChangeListener(&listener);
    for (const AttributeDefaults& d : kAttributeDefaults) {
        THighlightAttributes& a = (h.*d.attribute)();
        listener.changes = 0;
        // Sets the defaults once more, which must not count as a change. This relies on the table
        // agreeing with the constructor.
        a.SetForeground(d.foreground);
        a.SetStyle(d.style);
        EXPECT_EQ(listener.changes, 0) << d.name;
        // White is not the default background of any row, so this is one real change for each
        // attribute.
        a.SetBackground(clWhite);
        EXPECT_EQ(listener.changes, 1) << d.name;
    }
    // The listener is declared after the highlighter and so destroyed before it. It has to be
    // taken off the list, or the highlighter would report its end to an object that is gone.
    h.RemoveChangeListener(&listener);
}

TEST(THtmlSynAttributes, EachKindShowsItsAttribute)
{
    THtmlSyn h;
    // Indexed by the value of the kind, in the order of the names tested above. LineEnd has no
    // attribute, and String shares that of Value.
    const std::vector<THighlightAttributes*> expected = { &h.AndAttri(), &h.ASPAttri(), &h.CommentAttri(),
        &h.IdentifierAttri(), &h.KeyAttri(), nullptr, &h.SpaceAttri(), &h.ValueAttri(), &h.SymbolAttri(), &h.TextAttri(),
        &h.UndefKeyAttri(), &h.ValueAttri() };
    // Every kind occurs in this line.
    const std::string text = "t&amp;<p a=v \"s\"><foo>x<!--c--><%s%>";
    std::set<int> seen;
    h.BeginLine(text.c_str(), 0);
    // The check comes before the test for the line's end, so that the LineEnd kind is looked at
    // too.
    for (;; h.NextToken()) {
        const int kind = h.TokenKind();
        seen.insert(kind);
        EXPECT_EQ(h.TokenAttributes(), expected[static_cast<std::size_t>(kind)]) << h.TokenKindName(kind);
        if (h.AtLineEnd())
            break;
    }
    // Without this a kind that no longer occurs in the text would go unchecked unnoticed.
    EXPECT_EQ(seen.size(), kHtmlTokenKindNames.size());
}

} // namespace
