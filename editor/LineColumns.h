#pragma once
// Display columns of places in long lines without walking each line from its
// start every time: the caret's column is asked for at every key, blink and
// scroll. A long line gets, once, the column at every kStride-th byte; short
// lines are walked as they are.

#include "LineBuffer.h"
#include "TextPos.h"

#include <cstdint>
#include <vector>

class LineColumns {
public:
    static constexpr std::size_t kLongLine = 64 * 1024; // bytes
    static constexpr int kStride = 4096;                // bytes between marks

    Column ColumnOf(const LineBuffer& lines, TextPos pos, int tabWidth) const;
    Column LineEnd(const LineBuffer& lines, int line, int tabWidth) const; // the column past the line
    int ByteAt(const LineBuffer& lines, int line, Column column, int tabWidth) const;
    // After any change of the text.
    void Clear() { marks_.clear(); }

private:
    struct Marks {
        int line;
        std::uintptr_t text;
        std::size_t size;
        int tabWidth;
        std::vector<Column> columns; // at bytes 0, kStride, 2 * kStride, ...
    };
    const Marks& marksOf(const LineBuffer& lines, int line, int tabWidth) const;

    mutable std::vector<Marks> marks_;
};
