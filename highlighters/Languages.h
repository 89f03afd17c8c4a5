#pragma once
// The highlighters by their short names, for tools, tests and benchmarks.

#include "CustomHighlighter.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

// The languages Tintpad colours, in the order of their short names.
enum class Language : std::uint8_t {
    Html,
    Java,
    Perl
};

inline constexpr std::array<std::string_view, 3> kLanguageNames = { "html", "java", "perl" };

// nullptr for a name not in kLanguageNames.
std::unique_ptr<TCustomHighlighter> makeHighlighter(std::string_view name);
