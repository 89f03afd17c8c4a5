/*
 * Splits Java source into coloured tokens, one line at a time. A table of member routines, indexed
 * by the byte at the current position, maps that byte to the routine that scans from it. Position,
 * token start, kind and range state live in LineScanner, whose accessors report the current token.
 * The range state carries an open comment over to the next line, so lines must be scanned in order
 * or have their state put back with SetRangeState.
 */
#pragma once
// Highlighter for Java sources. Only block and documentation comments run on to
// following lines; strings and "//" comments end with their line.

#include "LineScanner.h"

#include <array>
#include <cstdint>
#include <string_view>

// The values index both kJavaTokenKindNames and LineScanner's attribute table, so a new kind needs
// its name at the same place: Number is 6, and so is "Number".
enum class JavaTokenKind : std::uint8_t {
    Comment = 0,
    Documentation = 1,
    Identifier = 2,
    Invalid = 3,
    Key = 4,
    LineEnd = 5,
    Number = 6,
    Space = 7,
    String = 8,
    Symbol = 9,
    IllegalChar = 10,
};

// clang-format off
inline constexpr std::array<std::string_view, 11> kJavaTokenKindNames = {
    "Comment", "Documentation", "Identifier", "Invalid", "Key", "LineEnd", "Number", "Space", "String", "Symbol", "IllegalChar",
};
// clang-format on

// Any other value is taken as Normal by the next token.
enum class JavaRangeState : std::uint8_t {
    // SetRangeState keeps only the low eight bits, so 257 would come back as 1, BlockComment.
    BlockComment = 1,
    DocComment = 2,
    Normal = 3,
};

class TJavaSyn final : public LineScanner<JavaTokenKind, kJavaTokenKindNames.size()> {
public:
    TJavaSyn();

    TCharSet IdentChars() const override;
    std::string LanguageName() const override;
    void NextToken() override;
    void BeginLine(const char* text, int lineIndex) override;
    void ResetRangeState() override;
    void ScanToLineEnd() override;

    THighlightAttributes& CommentAttri() const { return *commentAttri_; }
    THighlightAttributes& DocumentAttri() const { return *documentAttri_; }
    THighlightAttributes& IdentifierAttri() const { return *identifierAttri_; }
    THighlightAttributes& InvalidAttri() const { return *invalidAttri_; }
    THighlightAttributes& KeyAttri() const { return *keyAttri_; }
    THighlightAttributes& NumberAttri() const { return *numberAttri_; }
    THighlightAttributes& SpaceAttri() const { return *spaceAttri_; }
    THighlightAttributes& StringAttri() const { return *stringAttri_; }
    THighlightAttributes& SymbolAttri() const { return *symbolAttri_; }

private:
    using Kind = JavaTokenKind;
    using Routine = void (TJavaSyn::*)();
    static constexpr std::array<Routine, 256> makeRoutines();
    // Indexed by the byte at the position; shared by every instance.
    static const std::array<Routine, 256> routines_;

    void next();
    void continueComment();
    void scanCommentClose();

    void scanBlanks();
    void scanWord();
    void scanNumber();
    void scanSlash();
    template <unsigned char Quote>
    void scanQuoted();
    void scanInvalid();
    void scanIllegal();
    void scanSymbol();
    void scanSymbolOrAssign();
    void scanDoubledOrAssign();
    template <int MaxRun>
    void scanShift();

    // Not owned here: addAttribute moves each attribute into RegisterAttribute. The accessors
    // dereference these pointers unchecked, so the constructor must set them.
    THighlightAttributes* commentAttri_;
    THighlightAttributes* documentAttri_;
    THighlightAttributes* identifierAttri_;
    THighlightAttributes* invalidAttri_;
    THighlightAttributes* keyAttri_;
    THighlightAttributes* numberAttri_;
    THighlightAttributes* spaceAttri_;
    THighlightAttributes* stringAttri_;
    THighlightAttributes* symbolAttri_;
};
