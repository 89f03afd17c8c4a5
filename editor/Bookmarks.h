#pragma once
// Bookmarks 0 to 9, each a place in the text that moves with its line. A change
// that replaces the bytes from `from` to `to` keeps the identity of line
// from.line unless it starts at a line start and ends at one (then the lines
// from.line .. to.line - 1 are replaced whole); every other line in the replaced
// range is deleted, and its bookmark with it.

#include "TextPos.h"

#include <array>
#include <optional>

class Bookmarks {
public:
    static constexpr int kCount = 10;

    std::optional<TextPos> At(int number) const;
    // Sets bookmark `number` at `pos`, or removes it when it is on that line already.
    void Toggle(int number, TextPos pos);
    void Clear() { marks_.fill(std::nullopt); }
    void Replaced(TextPos from, TextPos to, int insertedBreaks);

private:
    std::array<std::optional<TextPos>, kCount> marks_;
};
