#pragma once
// What painting needs of one line: its tokens in display columns, each with its
// attribute (none for the editor's own colours), and the characters of the
// columns asked for, each at its column, tabs expanded to spaces. Text after
// the first NUL is not scanned and comes last, plain.
//
// The highlighters scan bytes: where a token boundary falls inside a character
// of several bytes, the whole character goes to the token that holds its first
// byte.
//
// A line is always scanned from its start, but only as far as the columns asked
// for: scanning stops at the first token past them, and only the tokens that
// touch them are kept. A line wider than the scanners reach (INT_MAX columns,
// tabs expanded) is not scanned: it is one plain token.

#include "LineBuffer.h"
#include "TextCodec.h"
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

// One character as painted: the column it starts at, its code point (U+FFFD
// for a byte that is no character, a space for each cell of a tab) and its
// cells, 0 for a mark that joins the character before in that one's cell.
struct ShownChar {
    Column column;
    char32_t code;
    int cells;
};

// Display columns [from, to).
struct ColumnRange {
    Column from = 0;
    Column to = std::numeric_limits<Column>::max();
};

class LineTokens {
public:
    // Reuses its buffers, so painting allocates nothing once they have grown.
    void Scan(const LineBuffer& lines, int index, int tabWidth, const TextCodec& codec, ColumnRange columns = {});

    ColumnRange Columns() const { return columns_; } // as asked for
    // The characters that the line has in Columns(), in order, with a wide one
    // cut by either edge included.
    std::span<const ShownChar> Chars() const { return chars_; }
    Column LineColumns() const { return lineColumns_; } // the whole line's width
    std::span<const PaintToken> Tokens() const { return tokens_; }

private:
    std::string_view expand(std::string_view line, int tabWidth, const TextCodec& codec);
    void scanExpanded(std::string_view line, const LineBuffer& lines, int index, const TextCodec& codec);
    void appendChars(std::string_view line, int tabWidth, const TextCodec& codec);

    std::string expanded_; // a line with tabs, while it is scanned
    std::vector<ShownChar> chars_;
    ColumnRange columns_;
    Column lineColumns_ = 0;
    std::vector<PaintToken> tokens_;
};
