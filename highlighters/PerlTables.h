#pragma once
// Perl's reserved words, word operators, pragmas and named variables, each in
// the slot given by the plain sum of its byte values, and the word lookup.
// Matching is exact: letter case moves a word to another slot.

#include "ByteTables.h"
#include "PerlSyn.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace perl {

struct Keyword {
    std::string_view word;
    PerlTokenKind kind;
};

inline constexpr std::size_t kKeywordCount = 282;
inline constexpr std::size_t kKeywordSlotCount = 2168;
using KeywordSlotTable = KeywordSlots<kKeywordSlotCount, kKeywordCount>;

// "$", "%", "@", digits, letters and "_"; the sigils belong to words, so
// "$count" and "@ARGV" are single words.
inline constexpr ByteTable kWordChars = makeByteTable(
    [](int c) { return c == '$' || c == '%' || c == '@' || c == '_' || isDigit(c) || isLetter(c); });

// The slot of a keyword.
constexpr std::size_t wordSum(std::string_view word)
{
    std::size_t sum = 0;
    for (char c : word)
        sum += static_cast<unsigned char>(c);
    return sum;
}

// Every keyword with its kind, in list order.
std::span<const Keyword, kKeywordCount> keywords();
// The keywords of each slot, as indexes into keywords().
const KeywordSlotTable& keywordSlots();

struct Word {
    std::int32_t length;
    PerlTokenKind kind;
};

// The run of word characters that starts at `text` and its kind: the kind of
// the keyword it equals, else Identifier. The run ends at the first byte that
// is no word character, so the terminating NUL stops it.
Word lookupWord(const unsigned char* text);

} // namespace perl
