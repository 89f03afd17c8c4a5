#pragma once
// The HTML highlighter: text, tags with their names, attributes and values,
// comments, server-script blocks and character entities. Comments, server
// script and unfinished tags go on over lines through the range state.

#include "HtmlTables.h"
#include "LineScanner.h"

#include <array>
#include <cstdint>
#include <string_view>

enum class HtmlTokenKind : std::uint8_t {
    And = 0,
    Asp = 1,
    Comment = 2,
    Identifier = 3,
    Key = 4,
    LineEnd = 5,
    Space = 6,
    String = 7,
    Symbol = 8,
    Text = 9,
    UndefKey = 10,
    Value = 11,
};

// clang-format off
inline constexpr std::array<std::string_view, 12> kHtmlTokenKindNames = {
    "And", "Asp", "Comment", "Identifier", "Key", "LineEnd", "Space", "String", "Symbol", "Text", "UndefKey", "Value",
};
// clang-format on

// Value 6 is never set. Other values that a caller stores are taken like
// InTag until a token sets a value of its own.
enum class HtmlRangeState : std::uint8_t {
    Entity = 0, // the next token is the entity the text stopped at
    Asp = 1,
    Comment = 2,
    TagName = 3, // after "<": the next word names the tag
    InTag = 4,
    Text = 5,
    AfterEquals = 7, // the next word or quoted string is a value
};

class THtmlSyn final : public LineScanner<HtmlTokenKind, kHtmlTokenKindNames.size()> {
public:
    THtmlSyn();

    THighlightAttributes& ASPAttri() const { return *aspAttri_; }
    THighlightAttributes& CommentAttri() const { return *commentAttri_; }
    THighlightAttributes& IdentifierAttri() const { return *identifierAttri_; }
    THighlightAttributes& KeyAttri() const { return *keyAttri_; }
    THighlightAttributes& SpaceAttri() const { return *spaceAttri_; }
    THighlightAttributes& SymbolAttri() const { return *symbolAttri_; }
    THighlightAttributes& TextAttri() const { return *textAttri_; }
    THighlightAttributes& UndefKeyAttri() const { return *undefKeyAttri_; }
    THighlightAttributes& ValueAttri() const { return *valueAttri_; }
    THighlightAttributes& AndAttri() const { return *andAttri_; }
    // Space tokens are drawn with `shared`, which another highlighter owns and
    // which must outlive this one's use of it; the attribute list keeps the own.
    void SetSpaceAttri(THighlightAttributes& shared);

    TCharSet IdentChars() const override;
    std::string LanguageName() const override;
    void NextToken() override;
    // Also forgets an entity found on an earlier line.
    void BeginLine(const char* text, int lineIndex) override;
    void ResetRangeState() override;
    void ScanToLineEnd() override;

private:
    using Kind = HtmlTokenKind;
    using Range = HtmlRangeState;
    using Routine = void (THtmlSyn::*)();

    static constexpr std::array<Routine, 256> makeRoutines();
    static const std::array<Routine, 256> routines_;

    bool inRange(Range r) const { return range_ == static_cast<std::uint8_t>(r); }
    void setRange(Range r) { range_ = static_cast<std::uint8_t>(r); }
    void runRoutine() { (this->*routines_[line_[pos_]])(); }

    void next();
    bool skipForState();
    bool skipInTag();
    void scanBlanks();
    void scanString();
    void skipString();
    void scanEntity();
    void scanTagOpen();
    void scanEquals();
    void scanTagClose();
    void scanWord();
    void scanTagName();
    void scanText();
    void scanAsp();
    void scanComment();
    void continueBlock(Kind kind, std::string_view closer);
    bool scanBlockTo(std::string_view closer);

    THighlightAttributes* aspAttri_;
    THighlightAttributes* commentAttri_;
    THighlightAttributes* identifierAttri_;
    THighlightAttributes* keyAttri_;
    THighlightAttributes* spaceAttri_;
    THighlightAttributes* symbolAttri_;
    THighlightAttributes* textAttri_;
    THighlightAttributes* undefKeyAttri_;
    THighlightAttributes* valueAttri_;
    THighlightAttributes* andAttri_;

    // The entity the text stopped at, valid only at that position of this line.
    int pendingEntity_ = html::kNoEntity;
    std::int32_t pendingAt_ = 0;
};
