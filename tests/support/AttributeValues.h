#pragma once
// An attribute's three values as one comparable, printable value, for tests.

#include "HighlightAttributes.h"

#include <cstdint>
#include <ostream>

struct Values {
    TColor background;
    TColor foreground;
    std::uint8_t style;
    bool operator==(const Values&) const = default;
};

inline void PrintTo(const Values& v, std::ostream* out)
{
    *out << "{bg " << v.background << ", fg " << v.foreground << ", style " << int(v.style) << '}';
}

inline Values valuesOf(const THighlightAttributes& a) { return { a.Background(), a.Foreground(), a.Style().Bits() }; }
