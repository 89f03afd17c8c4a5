#pragma once
// Java's character classes, reserved words and their hash slots, all built by the compiler.

#include "ByteTables.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace java {

// "$", "_", digits and letters.
inline constexpr ByteTable kWordChars = makeByteTable([](int c) { return c == '$' || c == '_' || isDigit(c) || isLetter(c); });

// The characters a number runs on with, "-" included: "10-1" is one number.
inline constexpr ByteTable kNumberChars = makeByteTable([](int c) {
    return c == '-' || c == '.' || isDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f') || c == 'L' || c == 'l'
        || c == 'X' || c == 'x';
});

// Upper and lower case weigh differently ("A" 1, "a" 2), so "Class" does not hash like "class".
inline constexpr ByteTable kHashWeights = makeByteTable([](int c) {
    if (isUpper(c))
        return c - 'A' + 1;
    if (isLower(c))
        return c - 'a' + 2;
    return 0;
});

inline constexpr std::size_t kKeywordSlotCount = 173;

// Every one of them scans as Key.
// clang-format off
inline constexpr std::array<std::string_view, 51> kReservedWords = {
    "abstract", "boolean", "break", "byte", "case", "catch", "char", "class", "const", "continue", "default", "do", "double",
    "else", "extends", "false", "final", "finally", "float", "for", "goto", "if", "implements", "import", "instanceof", "int",
    "interface", "long", "native", "new", "null", "package", "private", "protected", "public", "return", "short", "static",
    "strictfp", "super", "switch", "synchronized", "this", "throw", "throws", "transient", "true", "try", "void", "volatile",
    "while",
};
// clang-format on

// The sum of the weights of `word`, stopped once it reaches the slot count:
// such a word is no reserved word, and the sum cannot overflow however long the word.
constexpr std::uint32_t wordHash(std::string_view word)
{
    std::uint32_t hash = 0;
    for (char c : word) {
        if (hash >= kKeywordSlotCount)
            break;
        hash += kHashWeights[static_cast<unsigned char>(c)];
    }
    return hash;
}

inline constexpr auto kKeywordSlots = placeKeywords<kKeywordSlotCount, kReservedWords.size()>(
    [](std::size_t i) { return wordHash(kReservedWords[i]); });

// Whether `word`, whose hash (as wordHash gives it) is `hash`, is a reserved word.
// Letter case matters.
constexpr bool isReservedWord(std::string_view word, std::uint32_t hash)
{
    if (hash >= kKeywordSlotCount)
        return false;
    return std::ranges::any_of(kKeywordSlots.Slot(hash), [word](std::uint16_t i) {
        const std::string_view reserved = kReservedWords[i];
        // The first letter settles most misses without a call to compare the rest.
        return reserved.size() == word.size() && reserved[0] == word[0] && reserved == word;
    });
}

} // namespace java
