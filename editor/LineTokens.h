#pragma once
// What painting needs of one line: its tokens in display columns, each with its
// attribute (none for the editor's own colours), and the characters of the
// columns asked for, tabs expanded to spaces. Text after the first NUL is not
// scanned and comes last, plain.
//
// A line is always scanned from its start, but only as far as the columns asked
// for: scanning stops at the first token past them, and only the tokens that
// touch them are kept.

#include "LineBuffer.h"

#include <climits>
#include <span>
#include <string>
#include <vector>

struct PaintToken {
    int column;
    int length;
    THighlightAttributes* attribute;
};

// Display columns [from, to).
struct ColumnRange {
    int from = 0;
    int to = INT_MAX;
};

class LineTokens {
public:
    // Reuses its buffers, so painting allocates nothing once they have grown.
    void Scan(const LineBuffer& lines, int index, int tabWidth, ColumnRange columns = {});

    ColumnRange Columns() const { return columns_; } // as asked for
    // The characters of Columns() that the line has, from column TextColumn() on.
    std::string_view Text() const { return text_; }
    int TextColumn() const { return columns_.from; }
    int LineColumns() const { return lineColumns_; } // the whole line's width
    std::span<const PaintToken> Tokens() const { return tokens_; }

private:
    std::string_view expand(std::string_view line, int tabWidth);

    std::string expanded_; // a line with tabs, while it is scanned
    std::string text_;
    ColumnRange columns_;
    int lineColumns_ = 0;
    std::vector<PaintToken> tokens_;
};
