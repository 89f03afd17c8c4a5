#pragma once
// How a document's bytes become characters, and characters bytes. A document
// keeps its bytes as they are: a codec only reads them (for the caret, the
// columns, words, search, the screen and the clipboard) and makes the bytes of
// a typed or pasted character. Two encodings: UTF-8, and Windows-1252, where
// every byte is one character of one cell.
//
// A byte that starts no valid UTF-8 sequence (a stray continuation byte, a cut
// sequence, an overlong form, a surrogate, above U+10FFFF) is one character of
// its own, shown as U+FFFD in one cell, so that it can be seen and deleted.

#include "TextPos.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

enum class Encoding : unsigned char {
    Utf8,
    Windows1252
};

inline constexpr char32_t kReplacementCharacter = U'\uFFFD';

// One character of a text: its code point and how many bytes it takes.
struct DecodedChar {
    char32_t code;
    int length;
};

class TextCodec {
public:
    virtual ~TextCodec() = default;

    virtual Encoding Kind() const = 0;
    // "UTF-8" or "Windows-1252", as the menu and the status bar show it.
    virtual std::string_view Name() const = 0;
    // The character at byte `at` of `text` (at < text.size()).
    virtual DecodedChar Decode(std::string_view text, std::size_t at) const = 0;
    // Where the character that ends at byte `at` starts (0 < at <= text.size()).
    virtual std::size_t PreviousStart(std::string_view text, std::size_t at) const = 0;
    // The bytes of `code`, or nothing when the encoding has no form for it.
    virtual std::optional<std::string> Encode(char32_t code) const = 0;
    // True when every byte is a character of one cell (no decoding needed to
    // count columns).
    virtual bool OneCellPerByte() const = 0;
};

const TextCodec& codecOf(Encoding encoding);

// Windows-1252's one mapping, for its codec and for the Qt conversions: the
// character of a byte (the five unassigned bytes 0x81, 0x8D, 0x8F, 0x90 and
// 0x9D stand for the code points of the same number), and the byte of a
// character, or nothing when it has no 8-bit form.
char32_t windows1252Character(unsigned char byte);
std::optional<char> windows1252Byte(char32_t code);

// Cells a character takes on the screen: 2 for East Asian wide and fullwidth
// characters, 0 for combining marks and zero-width characters, else 1 (a tab
// is the caller's: it runs to the next tab stop).
int cellWidth(char32_t code);
// Unicode's letters and digits (categories L and N), which make words beside
// a highlighter's identifier bytes.
bool isLetterOrDigit(char32_t code);
// Unicode's simple case folding (CaseFolding.txt, statuses C and S).
char32_t foldCase(char32_t code);

// The display column at which byte `byte` of `line` starts (for a byte inside
// a character, where that character starts), and the byte that covers display
// column `column` (the tab or the wide character that spans it, or a byte
// beyond the end for a column past it): as the tab-only forms in TextPos.h,
// with each character's cells. A zero-width character shares the column of
// the one before, so no column falls between a character and its marks.
Column columnOf(std::string_view line, int byte, int tabWidth, const TextCodec& codec);
int byteAtColumn(std::string_view line, Column column, int tabWidth, const TextCodec& codec);

// The places the caret may stand on either side of `byte`: after the character
// there and the zero-width characters that join it, and before the character
// that ends at `byte` with the characters it joins to. Beyond the line's end
// a place is a byte further; before the line's start there is none (0 stays 0).
int nextCaretStop(std::string_view line, int byte, const TextCodec& codec);
int previousCaretStop(std::string_view line, int byte, const TextCodec& codec);

// What a file's bytes are: UTF-8 when they start with the byte-order mark or
// are valid UTF-8 throughout (ASCII only and empty included), else Windows-1252.
Encoding detectEncoding(std::string_view bytes);
inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";
