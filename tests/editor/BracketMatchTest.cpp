// Bracket partners: text with the caret "|", where the bracket beside it and
// its partner are expected.

#include "BracketMatch.h"
#include "EditorModel.h"
#include "HtmlSyn.h"
#include "JavaSyn.h"
#include "MarkedText.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// Each case in the table loads marked text into a model with the highlighter of its language and
// asks matchBracket() for the pair at the caret. The language decides what counts as a bracket and
// which brackets may pair. Found and expected pairs are both turned into text by shown(), so a
// missing pair compares like any other result.
enum class Language {
    Plain,
    Java,
    Html
};

struct BracketCase {
    const char* name;
    Language language;
    const char* text;
    std::optional<BracketPair> expected;
    // The furthest a partner may lie from its bracket, with a line break counted as one byte. In
    // "(xxx\nxxx)" the distance is 3 + 1 + 3 + 1 = 8, so a bound of 8 finds the partner and 7
    // doesn't, in either direction.
    int searchBytes = kBracketSearchBytes;
};

// Gives "0:1 -> 0:7" for a pair, line and byte counted from 0, so a failed check prints both
// places.
std::string shown(const std::optional<BracketPair>& pair)
{
    if (!pair)
        return "none";
    return std::to_string(pair->bracket.line) + ":" + std::to_string(pair->bracket.byte) + " -> "
        + std::to_string(pair->partner.line) + ":" + std::to_string(pair->partner.byte);
}

BracketPair at(TextPos bracket, TextPos partner) { return { bracket, partner }; }

class Brackets : public ::testing::TestWithParam<BracketCase> { };

TEST_P(Brackets, PairWithTheirPartner)
{
    const BracketCase& c = GetParam();
    // Declared before the model, so the highlighters outlive the model that is handed a pointer to
    // one of them.
    TJavaSyn java;
    THtmlSyn html;
    EditorModel model;
    // The cast is needed because TJavaSyn* and THtmlSyn* have no common type the conditional could
    // pick by itself.
    model.SetHighLighter(c.language == Language::Java ? static_cast<TCustomHighlighter*>(&java)
            : c.language == Language::Html            ? &html
                                                      : nullptr);
    loadMarked(model, c.text);
    EXPECT_EQ(shown(matchBracket(model.Lines(), model.Caret(), c.searchBytes)), shown(c.expected));
}

// With brackets on both sides of the caret the one after it wins: "(|[])" pairs bytes 1 and 2. For
// (")") Java passes over the quoted bracket and pairs 0 with 4, while plain text stops at 2.
const BracketCase kCases[] = {
    { "NestedFromOpening", Language::Java, "a|(b(c)d)", at({ 0, 1 }, { 0, 7 }) },
    { "NestedFromClosing", Language::Java, "(b(c)d)|", at({ 0, 6 }, { 0, 0 }) },
    { "AfterCaretFirst", Language::Java, "(|[])", at({ 0, 1 }, { 0, 2 }) },
    { "OtherKindsDoNotNest", Language::Java, "|([)", at({ 0, 0 }, { 0, 2 }) },
    { "AcrossLinesBackwards", Language::Java, "f() {\n  x;\n|}", at({ 2, 0 }, { 0, 4 }) },
    { "AcrossLinesForwards", Language::Java, "f() |{\n  x;\n}", at({ 0, 4 }, { 2, 0 }) },
    { "SkipsStrings", Language::Java, "|(\")\")", at({ 0, 0 }, { 0, 4 }) },
    { "SkipsCommentsOverLines", Language::Java, "{ /* }\n } */\n|}", at({ 2, 0 }, { 0, 0 }) },
    { "PairsInsideOneString", Language::Java, "(\"(|)\")", at({ 0, 3 }, { 0, 2 }) },
    { "StringBracketNotWithCode", Language::Java, "(\"|)\"", std::nullopt },
    { "Unmatched", Language::Java, "|(ab[]", std::nullopt },
    { "NoBracket", Language::Java, "a|b", std::nullopt },
    { "AnglesAreNotJavaBrackets", Language::Java, "List|<String>", std::nullopt },
    { "TagAngles", Language::Html, "|<a href=\"(\">", at({ 0, 0 }, { 0, 11 }) },
    { "HtmlTextParentheses", Language::Html, "x (y)|", at({ 0, 4 }, { 0, 2 }) },
    { "PlainText", Language::Plain, "|(\")\")", at({ 0, 0 }, { 0, 2 }) },
    { "BoundReachesPartner", Language::Plain, "|(xxxxxxxx)", at({ 0, 0 }, { 0, 9 }), 9 },
    { "BoundReachedOnTheLine", Language::Plain, "|(xxxxxxxx)", std::nullopt, 8 },
    { "BoundReachesNextLine", Language::Plain, "|(xxx\nxxx)", at({ 0, 0 }, { 1, 3 }), 8 },
    { "BoundReachedOnNextLine", Language::Plain, "|(xxx\nxxx)", std::nullopt, 7 },
    { "BoundReachesLineBefore", Language::Plain, "(xxx\nxxx)|", at({ 1, 3 }, { 0, 0 }), 8 },
    { "BoundReachedOnLineBefore", Language::Plain, "(xxx\nxxx)|", std::nullopt, 7 },
};
INSTANTIATE_TEST_SUITE_P(Cases, Brackets, ::testing::ValuesIn(kCases), [](const auto& info) { return std::string(info.param.name); });

} // namespace
