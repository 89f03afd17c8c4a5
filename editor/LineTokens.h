#pragma once
// What painting needs of one line: its tokens in display columns, each with its
// attribute (none for the editor's own colours), and the characters of the
// columns asked for, tabs expanded to spaces. Text after the first NUL is not
// scanned and comes last, plain.
//
// A line is always scanned from its start, but only as far as the columns asked
// for: scanning stops at the first token past them, and only the tokens that
// touch them are kept. A line wider than the scanners reach (INT_MAX columns,
// tabs expanded) is not scanned: it is one plain token.

#include "LineBuffer.h"
#include "TextPos.h"

#include <limits>
#include <span>
#include <string>
#include <vector>

struct PaintToken {
    Column column;
    Column length;
    THighlightAttributes* attribute;
};

// Display columns [from, to).
struct ColumnRange {
    Column from = 0;
    Column to = std::numeric_limits<Column>::max();
};

class LineTokens {
public:
    // Reuses its buffers, so painting allocates nothing once they have grown.
    void Scan(const LineBuffer& lines, int index, int tabWidth, ColumnRange columns = {});

    ColumnRange Columns() const { return columns_; } // as asked for
    // The characters of Columns() that the line has, from column TextColumn() on.
    std::string_view Text() const { return text_; }
    Column TextColumn() const { return columns_.from; }
    Column LineColumns() const { return lineColumns_; } // the whole line's width
    std::span<const PaintToken> Tokens() const { return tokens_; }

private:
    std::string_view expand(std::string_view line, int tabWidth);
    void scanExpanded(std::string_view line, const LineBuffer& lines, int index, ColumnRange columns);

    std::string expanded_; // a line with tabs, while it is scanned
    std::string text_;
    ColumnRange columns_;
    Column lineColumns_ = 0;
    std::vector<PaintToken> tokens_;
};
