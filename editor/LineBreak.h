#pragma once
// How a line ends in its file.

#include <cstdint>
#include <string_view>

// None is the end of a last line that its file did not end with a break.
enum class LineBreak : std::uint8_t {
    CrLf,
    Lf,
    Cr,
    None
};

// Lf on Linux and macOS, CrLf on Windows: what a new document's lines end with.
constexpr LineBreak platformLineBreak()
{
#ifdef _WIN32
    return LineBreak::CrLf;
#else
    return LineBreak::Lf;
#endif
}

constexpr std::string_view lineBreakBytes(LineBreak lineBreak)
{
    constexpr std::string_view kBytes[] = { "\r\n", "\n", "\r", "" };
    return kBytes[static_cast<std::uint8_t>(lineBreak)];
}

// A line's bytes and its break, as a change or a save takes them.
struct TextLine {
    std::string_view text;
    LineBreak lineBreak;
};
