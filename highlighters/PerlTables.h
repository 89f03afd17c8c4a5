#pragma once
// Perl's reserved words, word operators, pragmas and named variables, each in
// the slot given by the plain sum of its byte values, and the word lookup.
// Matching is exact: letter case moves a word to another slot.

#include "ByteTables.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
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

struct PerlKeyword {
    std::string_view word;
    PerlTokenKind kind;
};

inline constexpr std::size_t perlKeywordCount = 282;
inline constexpr std::size_t perlKeywordSlotCount = 2168;
using PerlKeywordSlots = KeywordSlots<perlKeywordSlotCount, perlKeywordCount>;

// "$", "%", "@", digits, letters and "_"; the sigils belong to words, so
// "$count" and "@ARGV" are single words.
inline constexpr ByteTable perlWordChars = makeByteTable(
    [](int c) { return c == '$' || c == '%' || c == '@' || c == '_' || isDigit(c) || isLetter(c); });

// The slot of a keyword.
constexpr std::size_t perlWordSum(std::string_view word)
{
    std::size_t sum = 0;
    for (char c : word)
        sum += static_cast<unsigned char>(c);
    return sum;
}

// Every keyword with its kind, in list order.
std::span<const PerlKeyword, perlKeywordCount> perlKeywords();
// The keywords of each slot, as indexes into perlKeywords().
const PerlKeywordSlots& perlKeywordSlots();

struct PerlWord {
    std::int32_t length;
    PerlTokenKind kind;
};

// The run of word characters that starts at `text` and its kind: the kind of
// the keyword it equals, else Identifier. The run ends at the first byte that
// is no word character, so the terminating NUL stops it.
PerlWord lookupPerlWord(const unsigned char* text);
