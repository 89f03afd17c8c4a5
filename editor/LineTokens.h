#pragma once
// What painting needs of one line: its text with tabs expanded to spaces and its
// tokens in display columns, each with its attribute (none for the editor's own
// colours). Text after the first NUL is not scanned and comes last, plain.

#include "LineBuffer.h"

#include <span>
#include <string>
#include <vector>

struct PaintToken {
    int column;
    int length;
    THighlightAttributes* attribute;
};

class LineTokens {
public:
    // Reuses its buffers, so painting allocates nothing once they have grown.
    void Scan(const LineBuffer& lines, int index, int tabWidth);

    std::string_view Text() const { return expanded_; }
    std::span<const PaintToken> Tokens() const { return tokens_; }

private:
    std::string expanded_;
    std::vector<PaintToken> tokens_;
};
