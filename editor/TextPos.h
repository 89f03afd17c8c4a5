#pragma once
// Places in a document's text.
//
// A TextPos is a line index and a byte index into that line, both 0-based. The
// byte index may lie beyond the line's end (the caret may stand there when
// scrolling past the end of a line is on): the missing bytes count as spaces.
// Display columns, where a tab runs to the next multiple of the tab width, are
// a separate notion: see columnOf and byteAtColumn.

#include <compare>
#include <string_view>

struct TextPos {
    int line = 0;
    int byte = 0;
    friend constexpr auto operator<=>(const TextPos&, const TextPos&) = default;
};

// The display column at which byte `byte` of `line` starts.
constexpr int columnOf(std::string_view line, int byte, int tabWidth)
{
    int column = 0;
    for (int i = 0; i < byte; ++i)
        column = i < static_cast<int>(line.size()) && line[static_cast<std::size_t>(i)] == '\t' ? (column / tabWidth + 1) * tabWidth : column + 1;
    return column;
}

// The byte that covers display column `column` of `line` (the tab that spans it,
// or a byte beyond the end for a column past it).
constexpr int byteAtColumn(std::string_view line, int column, int tabWidth)
{
    int at = 0;
    int byte = 0;
    for (; byte < static_cast<int>(line.size()); ++byte) {
        const int next = line[static_cast<std::size_t>(byte)] == '\t' ? (at / tabWidth + 1) * tabWidth : at + 1;
        if (next > column)
            return byte;
        at = next;
    }
    return byte + (column - at);
}
