#pragma once
// The tokens that painting draws. A line is scanned from its start at every
// paint, but only as far as the view reaches. A long line would cost a whole
// scan for every paint of its end, a caret blink included: its tokens are kept,
// for a band of columns around the view, while it stays on screen and
// unchanged, so that it is scanned once per edit, not once per paint.

#include "LineTokens.h"

#include <cstdint>
#include <vector>

class ScreenTokens {
public:
    static constexpr std::size_t kLongLine = std::size_t { 64 } * 1024; // bytes
    static constexpr Column kBand = Column { 64 } * 1024;               // columns kept beside the view

    // The tokens of line `index` for at least the columns `seen`.
    const LineTokens& Line(const LineBuffer& lines, int index, int tabWidth, const TextCodec& codec, ColumnRange seen);
    // Forgets the lines off screen.
    void KeepOnly(int firstLine, int lastLine);
    // After any change of the text or of the highlighter and its attributes.
    void Clear() { kept_.clear(); }

private:
    // What the tokens of a line follow from; the text is identified by its
    // address, which Clear makes safe to compare.
    struct Source {
        int index;
        std::uintptr_t text;
        std::size_t size;
        std::uintptr_t startState;
        int tabWidth;
        Encoding encoding;
        const TCustomHighlighter* highlighter;
        friend bool operator==(const Source&, const Source&) = default;
    };
    struct Kept {
        Source source;
        LineTokens tokens;
    };

    LineTokens shortLine_;
    std::vector<Kept> kept_;
};
