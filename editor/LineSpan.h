#pragma once

#include "LineBreak.h"

#include <cstdint>

// A line in memory, followed by a NUL, and how it ended in its file. The loader
// makes these and the line buffer keeps them as they come, so that a file's
// lines become a document's without a second array of them: one of these per
// line is most of what a file of short lines costs beside its bytes.
struct LineSpan {
    const char* text = "";
    std::uint32_t length = 0;
    LineBreak lineBreak = LineBreak::Lf;
    std::uint8_t state = 0; // the range state at the line's start, kept by the line buffer
    bool owned = false;     // text is a block of its own (the line buffer's), else a part of a loaded buffer
};

static_assert(sizeof(LineSpan) == 16);
