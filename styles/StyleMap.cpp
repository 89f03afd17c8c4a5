#include "StyleMap.h"

#include "HtmlSyn.h"
#include "JavaSyn.h"
#include "PerlSyn.h"

#include <algorithm>
#include <array>
#include <span>
#include <stdexcept>

namespace {

template <class Syn>
using Accessor = THighlightAttributes& (Syn::*)() const;

using SubItems = std::array<const char*, 6>;

template <class Syn>
struct RowSpec {
    const char* caption;
    RowRole role;
    Accessor<Syn> attribute; // null for the document background
    SubItems subItems;
};

template <class Syn>
struct AttributeDefault {
    Accessor<Syn> attribute;
    TColor background;
    TColor foreground;
    TFontStyles style;
};

template <class Syn>
struct LanguageStyle {
    std::span<const RowSpec<Syn>> rows;
    std::span<const AttributeDefault<Syn>> defaults;
};

constexpr RowRole kDocument = RowRole::DocumentBackground;
constexpr RowRole kSpace = RowRole::SpaceBackground;
constexpr RowRole kAttribute = RowRole::Attribute;
constexpr SubItems kBackgroundOnly = { "", "", "", "", "16777215", "" };

constexpr RowSpec<THtmlSyn> kHtmlRows[] = {
    { "BackGround window", kDocument, nullptr, kBackgroundOnly },
    { "Reserved words", kAttribute, &THtmlSyn::KeyAttri, { "0", "0", "0", "0", "16777215", "16711680" } },
    { "Identifier", kAttribute, &THtmlSyn::IdentifierAttri, { "1", "0", "0", "0", "16777215", "128" } },
    { "Value parameters", kAttribute, &THtmlSyn::ValueAttri, { "0", "0", "0", "0", "16777215", "32768" } },
    { "Space", kSpace, &THtmlSyn::SpaceAttri, kBackgroundOnly },
    { "Special symbols", kAttribute, &THtmlSyn::AndAttri, { "1", "0", "0", "0", "16777215", "8421376" } },
    { "Symbols", kAttribute, &THtmlSyn::SymbolAttri, { "0", "0", "0", "0", "16777215", "0" } },
    { "Text", kAttribute, &THtmlSyn::TextAttri, { "0", "0", "0", "0", "16777215", "0" } },
    { "Comment", kAttribute, &THtmlSyn::CommentAttri, { "0", "1", "0", "0", "12632256", "8388608" } },
    { "Undefine", kAttribute, &THtmlSyn::UndefKeyAttri, { "1", "0", "0", "0", "16777215", "255" } },
};

constexpr AttributeDefault<THtmlSyn> kHtmlDefaults[] = {
    { &THtmlSyn::AndAttri, clWindow, clTeal, { fsBold } },
    { &THtmlSyn::ASPAttri, clYellow, clBlack, {} },
    { &THtmlSyn::CommentAttri, clSilver, clNavy, { fsItalic } },
    { &THtmlSyn::IdentifierAttri, clWindow, clMaroon, { fsBold } },
    { &THtmlSyn::KeyAttri, clWindow, clBlue, {} },
    { &THtmlSyn::SpaceAttri, clWhite, clWindowText, {} },
    { &THtmlSyn::SymbolAttri, clWindow, clBlack, {} },
    { &THtmlSyn::TextAttri, clWindow, clWindowText, {} },
    { &THtmlSyn::UndefKeyAttri, clWhite, clRed, { fsBold } },
    { &THtmlSyn::ValueAttri, clWindow, clGreen, {} },
};

constexpr RowSpec<TJavaSyn> kJavaRows[] = {
    { "BackGround window", kDocument, nullptr, kBackgroundOnly },
    { "Reserved words", kAttribute, &TJavaSyn::KeyAttri, { "1", "0", "0", "0", "16777215", "16711680" } },
    { "Identifier", kAttribute, &TJavaSyn::IdentifierAttri, { "0", "0", "0", "0", "16777215", "0" } },
    { "Number", kAttribute, &TJavaSyn::NumberAttri, { "0", "0", "0", "0", "16777215", "8421376" } },
    { "String", kAttribute, &TJavaSyn::StringAttri, { "0", "0", "0", "0", "16777215", "8421504" } },
    { "Symbols", kAttribute, &TJavaSyn::SymbolAttri, { "0", "0", "0", "0", "16777215", "16711680" } },
    { "Space", kSpace, &TJavaSyn::SpaceAttri, kBackgroundOnly },
    { "Comments", kAttribute, &TJavaSyn::CommentAttri, { "0", "1", "0", "0", "12632256", "8388608" } },
    { "Document", kAttribute, &TJavaSyn::DocumentAttri, { "1", "1", "0", "0", "16777215", "8388608" } },
};

constexpr AttributeDefault<TJavaSyn> kJavaDefaults[] = {
    { &TJavaSyn::CommentAttri, clSilver, clNavy, { fsItalic } },
    { &TJavaSyn::DocumentAttri, clWhite, clNavy, { fsBold, fsItalic } },
    { &TJavaSyn::IdentifierAttri, clWindow, clBlack, {} },
    { &TJavaSyn::InvalidAttri, clWindow, clWindowText, {} },
    { &TJavaSyn::KeyAttri, clWindow, clBlue, { fsBold } },
    { &TJavaSyn::NumberAttri, clWindow, clTeal, {} },
    { &TJavaSyn::SpaceAttri, clWindow, clWindow, {} },
    { &TJavaSyn::StringAttri, clWindow, clGray, {} },
    { &TJavaSyn::SymbolAttri, clWindow, clBlue, {} },
};

constexpr RowSpec<TPerlSyn> kPerlRows[] = {
    { "BackGround window", kDocument, nullptr, kBackgroundOnly },
    { "Reserved words", kAttribute, &TPerlSyn::KeyAttri, { "1", "0", "0", "0", "16777215", "16711680" } },
    { "Identifier", kAttribute, &TPerlSyn::IdentifierAttri, { "0", "0", "0", "0", "16777215", "0" } },
    { "Number", kAttribute, &TPerlSyn::NumberAttri, { "0", "0", "0", "0", "16777215", "8388736" } },
    { "Operators", kAttribute, &TPerlSyn::OperatorAttri, { "0", "0", "0", "0", "16777215", "32896" } },
    { "Pragma", kAttribute, &TPerlSyn::PragmaAttri, { "0", "0", "0", "0", "16777215", "255" } },
    { "String", kAttribute, &TPerlSyn::StringAttri, { "0", "0", "0", "0", "16777215", "10930928" } },
    { "Symbols", kAttribute, &TPerlSyn::SymbolAttri, { "0", "0", "0", "0", "16777215", "65280" } },
    { "Space", kSpace, &TPerlSyn::SpaceAttri, kBackgroundOnly },
    { "Variable", kAttribute, &TPerlSyn::VariableAttri, { "1", "0", "0", "0", "16777215", "16776960" } },
    { "Comments", kAttribute, &TPerlSyn::CommentAttri, { "0", "1", "0", "0", "12632256", "8388608" } },
};

constexpr AttributeDefault<TPerlSyn> kPerlDefaults[] = {
    { &TPerlSyn::CommentAttri, clSilver, clHighlight, { fsItalic } },
    { &TPerlSyn::IdentifierAttri, clWindow, clBlack, {} },
    { &TPerlSyn::InvalidAttri, clWindow, clBlack, {} },
    { &TPerlSyn::KeyAttri, clWindow, clBlue, { fsBold } },
    { &TPerlSyn::NumberAttri, clWindow, clPurple, {} },
    { &TPerlSyn::OperatorAttri, clWindow, clOlive, {} },
    { &TPerlSyn::PragmaAttri, clWindow, clRed, {} },
    { &TPerlSyn::SpaceAttri, clWindow, clWindow, {} },
    { &TPerlSyn::StringAttri, clWindow, 0x00A6CAF0, {} },
    { &TPerlSyn::SymbolAttri, clWindow, clLime, {} },
    { &TPerlSyn::VariableAttri, clWindow, clAqua, { fsBold } },
};

constexpr LanguageStyle<THtmlSyn> kHtmlStyle = { kHtmlRows, kHtmlDefaults };
constexpr LanguageStyle<TJavaSyn> kJavaStyle = { kJavaRows, kJavaDefaults };
constexpr LanguageStyle<TPerlSyn> kPerlStyle = { kPerlRows, kPerlDefaults };

// Runs `visit` on the tables of `language`.
template <class Visitor>
decltype(auto) withStyle(Language language, Visitor&& visit)
{
    switch (language) {
    case Language::Html: return visit(kHtmlStyle);
    case Language::Java: return visit(kJavaStyle);
    case Language::Perl: return visit(kPerlStyle);
    }
    throw std::invalid_argument("no colour style for this language");
}

} // namespace

std::vector<RowTarget> rowTargets(Language language, TCustomHighlighter& highlighter)
{
    return withStyle(language, [&]<class Syn>(const LanguageStyle<Syn>& style) {
        // A highlighter of another class is a caller's fault: std::bad_cast.
        auto& syn = dynamic_cast<Syn&>(highlighter);
        std::vector<RowTarget> targets;
        for (const RowSpec<Syn>& row : style.rows)
            targets.push_back({ row.role, row.attribute ? &(syn.*row.attribute)() : nullptr });
        return targets;
    });
}

int spaceRow(Language language)
{
    return withStyle(language, []<class Syn>(const LanguageStyle<Syn>& style) {
        const auto space = std::ranges::find(style.rows, kSpace, &RowSpec<Syn>::role);
        return static_cast<int>(space - style.rows.begin());
    });
}

StyleRows defaultRows(Language language)
{
    return withStyle(language, []<class Syn>(const LanguageStyle<Syn>& style) {
        StyleRows rows;
        for (const RowSpec<Syn>& row : style.rows)
            rows.push_back({ row.caption, 0, { row.subItems.begin(), row.subItems.end() } });
        return rows;
    });
}

void setDefaultAttributes(Language language, TCustomHighlighter& highlighter)
{
    withStyle(language, [&]<class Syn>(const LanguageStyle<Syn>& style) {
        auto& syn = dynamic_cast<Syn&>(highlighter);
        for (const AttributeDefault<Syn>& value : style.defaults) {
            THighlightAttributes& attribute = (syn.*value.attribute)();
            attribute.SetBackground(value.background);
            attribute.SetForeground(value.foreground);
            attribute.SetStyle(value.style);
        }
    });
}
