#pragma once
// Display columns of places in long lines without walking each line from its
// start every time: the caret's column is asked for at every key, blink and
// scroll. A long line gets, once, the column at every kStride-th byte (at the
// start of the character there); short lines are walked as they are.

#include "LineBuffer.h"
#include "TextCodec.h"
#include "TextPos.h"

#include <cstdint>
#include <vector>

// The character at byte `at` of a line, which starts at column `column`: its
// length and the column after it.
struct CharacterStep {
    std::size_t length;
    Column after;
};
CharacterStep stepOver(std::string_view line, std::size_t at, Column column, int tabWidth, const TextCodec& codec);

class LineColumns {
public:
    static constexpr std::size_t kLongLine = std::size_t { 64 } * 1024; // bytes
    static constexpr int kStride = 4096;                                // bytes between marks

    Column ColumnOf(const LineBuffer& lines, TextPos pos, int tabWidth, const TextCodec& codec) const;
    Column LineEnd(const LineBuffer& lines, int line, int tabWidth, const TextCodec& codec) const; // the column past the line
    int ByteAt(const LineBuffer& lines, int line, Column column, int tabWidth, const TextCodec& codec) const;
    // After any change of the text.
    void Clear() { marks_.clear(); }

    // A place of a line: a character's start and its column.
    struct Mark {
        std::size_t byte;
        Column column;
    };

private:
    struct Marks {
        int line;
        std::uintptr_t text;
        std::size_t size;
        int tabWidth;
        const TextCodec* codec;
        std::vector<Mark> marks; // at or just before bytes 0, kStride, 2 * kStride, ..., and the line's end
    };
    const Marks& marksOf(const LineBuffer& lines, int line, int tabWidth, const TextCodec& codec) const;

    mutable std::vector<Marks> marks_;
};
