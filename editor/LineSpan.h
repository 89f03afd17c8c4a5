#pragma once

#include "LineBreak.h"

#include <cstdint>

// The text of an empty line that lies in no block.
inline constexpr char kNoLineText[] = "";

// A line in memory, followed by a NUL, and how it ended in its file: what the
// line index (LineIndex.h) gives for a line and is given to hold.
struct LineSpan {
    const char* text = kNoLineText;
    std::uint32_t length = 0;
    LineBreak lineBreak = LineBreak::Lf;
    std::uint8_t state = 0; // the range state at the line's start, kept by the line buffer
    bool owned = false;     // text is a block of its own (the line buffer's), else a part of a loaded buffer
};
