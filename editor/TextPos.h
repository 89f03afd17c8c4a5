#pragma once
// Places in a document's text.
//
// A TextPos is a line index and a byte index into that line, both 0-based. The
// byte index may lie beyond the line's end (the caret may stand there when
// scrolling past the end of a line is on): the missing bytes count as spaces.
// A line holds at most kMaxLineBytes bytes (the loader refuses longer lines and
// an edit that would make one fails), so a byte index fits an int, as the
// scanners' token positions need.
//
// Display columns, where a tab runs to the next multiple of the tab width, are
// a separate notion (see columnOf and byteAtColumn): a line of tabs is up to the
// tab width times wider than it is long, so columns are 64-bit.

#include <climits>
#include <compare>
#include <cstdint>
#include <string_view>

using Column = std::int64_t;

inline constexpr int kMaxLineBytes = INT_MAX;

struct TextPos {
    int line = 0;
    int byte = 0;
    friend constexpr auto operator<=>(const TextPos&, const TextPos&) = default;
};

constexpr Column nextColumn(char c, Column column, int tabWidth)
{
    return c == '\t' ? (column / tabWidth + 1) * tabWidth : column + 1;
}

// The display column at which byte `byte` of `line` starts.
constexpr Column columnOf(std::string_view line, int byte, int tabWidth)
{
    const auto end = static_cast<std::size_t>(byte > 0 ? byte : 0);
    const std::size_t inLine = end < line.size() ? end : line.size();
    Column column = 0;
    for (std::size_t i = 0; i < inLine; ++i)
        column = nextColumn(line[i], column, tabWidth);
    return column + static_cast<Column>(end - inLine);
}

// The byte that covers display column `column` of `line` (the tab that spans it,
// or a byte beyond the end for a column past it, at most INT_MAX).
constexpr int byteAtColumn(std::string_view line, Column column, int tabWidth)
{
    Column at = 0;
    std::size_t byte = 0;
    for (; byte < line.size(); ++byte) {
        const Column next = nextColumn(line[byte], at, tabWidth);
        if (next > column)
            return static_cast<int>(byte);
        at = next;
    }
    const Column beyond = static_cast<Column>(byte) + (column > at ? column - at : 0);
    return static_cast<int>(beyond < INT_MAX ? beyond : INT_MAX);
}
