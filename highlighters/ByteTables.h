#pragma once
// Compile-time tables indexed by byte value, and keyword placement by hash.
// Everything here is built before any highlighter exists: by the compiler.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

using ByteTable = std::array<std::uint8_t, 256>;

// A table holding fn(c) for every byte value c.
template <class Fn>
constexpr ByteTable makeByteTable(Fn fn)
{
    ByteTable table {};
    for (int c = 0; c < 256; ++c)
        table[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(fn(c));
    return table;
}

constexpr bool isDigit(int c) { return c >= '0' && c <= '9'; }
constexpr bool isUpper(int c) { return c >= 'A' && c <= 'Z'; }
constexpr bool isLower(int c) { return c >= 'a' && c <= 'z'; }
constexpr bool isLetter(int c) { return isUpper(c) || isLower(c); }

// Keywords grouped by slot: the words of slot s are order[first[s]] up to, not
// including, order[first[s + 1]], in the order of the keyword list.
template <std::size_t SlotCount, std::size_t WordCount>
struct KeywordSlots {
    std::array<std::uint16_t, SlotCount + 1> first {};
    std::array<std::uint16_t, WordCount> order {};

    constexpr std::span<const std::uint16_t> Slot(std::size_t slot) const
    {
        return std::span<const std::uint16_t>(order).subspan(first[slot], first[slot + 1] - first[slot]);
    }
};

// Places word i in slot hashOf(i); a hash outside the table stops compilation.
template <std::size_t SlotCount, std::size_t WordCount, class HashOf>
constexpr KeywordSlots<SlotCount, WordCount> placeKeywords(HashOf hashOf)
{
    KeywordSlots<SlotCount, WordCount> placed {};
    std::array<std::uint16_t, SlotCount + 1> count {};
    for (std::size_t i = 0; i < WordCount; ++i) {
        const auto slot = static_cast<std::size_t>(hashOf(i));
        if (slot >= SlotCount)
            throw "keyword hash outside the slot table";
        ++count[slot + 1];
    }
    for (std::size_t s = 0; s < SlotCount; ++s)
        count[s + 1] = static_cast<std::uint16_t>(count[s + 1] + count[s]);
    placed.first = count;
    for (std::size_t i = 0; i < WordCount; ++i)
        placed.order[count[static_cast<std::size_t>(hashOf(i))]++] = static_cast<std::uint16_t>(i);
    return placed;
}

// Codes first to last (inclusive) scanned by one routine.
template <class Routine>
struct RoutineRange {
    int first;
    int last;
    Routine routine;
};

// The routine table from ranges that name every byte value exactly once; a byte
// named twice or not at all stops compilation.
template <class Routine, std::size_t N>
constexpr std::array<Routine, 256> makeRoutineTable(const RoutineRange<Routine> (&ranges)[N])
{
    std::array<Routine, 256> table {};
    std::array<bool, 256> given {}; // member pointers cannot be compared at compile time everywhere
    for (const RoutineRange<Routine>& range : ranges)
        for (int c = range.first; c <= range.last; ++c) {
            const auto code = static_cast<std::size_t>(c);
            if (given[code])
                throw "byte with two routines";
            given[code] = true;
            table[code] = range.routine;
        }
    for (bool g : given)
        if (!g)
            throw "byte without a routine";
    return table;
}
