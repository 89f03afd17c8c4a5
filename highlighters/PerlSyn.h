#pragma once
// Highlighter for Perl sources. Every line is scanned on its own: no pod
// blocks, here-documents or multi-line strings, so the range state is never
// read or changed by scanning and stays whatever SetRangeState stored.

#include "LineScanner.h"

#include <array>
#include <cstdint>
#include <string_view>

// The token kinds of the Perl highlighter, numbered as TokenKind reports them.
enum class PerlTokenKind : std::uint8_t {
    Comment = 0,
    Identifier = 1,
    Key = 2,
    LineEnd = 3,
    Number = 4,
    Operator = 5,
    Pragma = 6,
    Space = 7,
    String = 8,
    Symbol = 9,
    Invalid = 10,
    Variable = 11,
};

// clang-format off
inline constexpr std::array<std::string_view, 12> kPerlTokenKindNames = {
    "Comment", "Identifier", "Key", "LineEnd", "Number", "Operator", "Pragma", "Space", "String", "Symbol", "Invalid", "Variable",
};
// clang-format on

class TPerlSyn final : public LineScanner<PerlTokenKind, kPerlTokenKindNames.size()> {
public:
    TPerlSyn();

    TCharSet IdentChars() const override;
    std::string LanguageName() const override;
    void NextToken() override;
    void BeginLine(const char* text, int lineIndex) override;
    void ResetRangeState() override;
    void ScanToLineEnd() override;

    THighlightAttributes& CommentAttri() const { return *commentAttri_; }
    THighlightAttributes& IdentifierAttri() const { return *identifierAttri_; }
    THighlightAttributes& InvalidAttri() const { return *invalidAttri_; }
    THighlightAttributes& KeyAttri() const { return *keyAttri_; }
    THighlightAttributes& NumberAttri() const { return *numberAttri_; }
    THighlightAttributes& OperatorAttri() const { return *operatorAttri_; }
    THighlightAttributes& PragmaAttri() const { return *pragmaAttri_; }
    THighlightAttributes& SpaceAttri() const { return *spaceAttri_; }
    THighlightAttributes& StringAttri() const { return *stringAttri_; }
    THighlightAttributes& SymbolAttri() const { return *symbolAttri_; }
    THighlightAttributes& VariableAttri() const { return *variableAttri_; }

private:
    using Kind = PerlTokenKind;
    using Routine = void (TPerlSyn::*)();
    using RoutineTable = std::array<Routine, 256>;
    static constexpr RoutineTable makeRoutines();
    // Indexed by the byte at the position; shared by every instance.
    static const RoutineTable routines_;

    // One token; no virtual call, for the range-state pass over whole files.
    void next()
    {
        tokenStart_ = pos_;
        (this->*routines_[line_[pos_]])();
    }
    void scanBlanks();
    void scanComment();
    void scanDoubleQuoted();
    void scanSingleQuoted();
    void scanDollar();
    bool scanPunctuationVariable();
    void scanPercentOrX();
    void scanWord();
    void scanNumber();
    void scanInvalid();
    void scanOperator();
    void scanSingleSymbol();

    THighlightAttributes* commentAttri_;
    THighlightAttributes* identifierAttri_;
    THighlightAttributes* invalidAttri_;
    THighlightAttributes* keyAttri_;
    THighlightAttributes* numberAttri_;
    THighlightAttributes* operatorAttri_;
    THighlightAttributes* pragmaAttri_;
    THighlightAttributes* spaceAttri_;
    THighlightAttributes* stringAttri_;
    THighlightAttributes* symbolAttri_;
    THighlightAttributes* variableAttri_;
};
