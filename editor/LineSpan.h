#pragma once

#include <cstdint>

// Where a line lies in a buffer of lines, each followed by a NUL.
struct LineSpan {
    std::uint64_t offset;
    std::uint32_t length;
};
