#pragma once
// The selection: an anchor where it began and the caret where it ends, read in
// one of three modes. Normal: the bytes between the two places. Column: the
// rectangle between their display columns, on every line between them (a wide
// character partly inside it taken whole). Line:
// every line from the anchor's to the caret's, whole, with its line break.
// Places beyond a line's end count as that end, except for the columns of a
// rectangle, which count the missing bytes as spaces.

#include "LineBuffer.h"
#include "TextCodec.h"
#include "TextPos.h"

#include <string>
#include <vector>

enum class SelectionMode : unsigned char {
    Normal,
    Column,
    Line
};

struct Selection {
    TextPos anchor;
    TextPos caret;
    SelectionMode mode = SelectionMode::Normal;
    friend bool operator==(const Selection&, const Selection&) = default;
};

// One line's part of a rectangle, in bytes within the line.
struct BlockPiece {
    int line;
    int from;
    int to;
};

struct Block {
    Column left; // display columns, left <= right
    Column right;
    std::vector<BlockPiece> pieces;
};

TextPos clampToLine(const LineBuffer& lines, TextPos pos);
bool selectionPresent(const LineBuffer& lines, const Selection& selection, int tabWidth, const TextCodec& codec);
// For Normal mode: the ends, clamped to their lines, in order.
std::pair<TextPos, TextPos> streamRange(const LineBuffer& lines, const Selection& selection);
// For Line mode: first and last line.
std::pair<int, int> lineRange(const Selection& selection);
// For Column mode: the rectangle's left and right display columns.
std::pair<Column, Column> blockColumns(const LineBuffer& lines, const Selection& selection, int tabWidth, const TextCodec& codec);
Block columnBlock(const LineBuffer& lines, const Selection& selection, int tabWidth, const TextCodec& codec);
std::string selectedText(const LineBuffer& lines, const Selection& selection, int tabWidth, const TextCodec& codec);
