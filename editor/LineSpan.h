#pragma once

#include "LineBreak.h"

#include <cstdint>

// Where a line lies in a buffer of lines, each followed by a NUL, and how it ended in its file.
struct LineSpan {
    std::uint64_t offset;
    std::uint32_t length;
    LineBreak lineBreak = LineBreak::Lf;
};
