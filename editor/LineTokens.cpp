#include "LineTokens.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

// Lines with tabs longer than this do not keep their expanded copy between scans.
constexpr std::size_t kKeptExpansion = std::size_t { 64 } * 1024;

Column widthOf(std::string_view line, int tabWidth, const TextCodec& codec)
{
    if (codec.OneCellPerByte() && !std::memchr(line.data(), '\t', line.size()))
        return static_cast<Column>(line.size());
    return columnOf(line, static_cast<int>(line.size()), tabWidth, codec);
}

DecodedChar charAt(std::string_view line, std::size_t at, const TextCodec& codec)
{
    const auto lead = static_cast<unsigned char>(line[at]);
    return lead < 0x80 ? DecodedChar { lead, 1 } : codec.Decode(line, at);
}

int cellsOf(DecodedChar c, const TextCodec& codec)
{
    return c.code < 0x80 || codec.OneCellPerByte() ? 1 : cellWidth(c.code);
}

// The columns of bytes of a line without tabs, asked for in increasing order.
// A byte inside a character gets the column of the character after it, so that
// a character cut by a token boundary belongs whole to the token of its first byte.
class ColumnWalk {
public:
    ColumnWalk(std::string_view line, const TextCodec& codec)
        : line_(line)
        , codec_(codec)
    {
    }

    Column At(int byte)
    {
        if (codec_.OneCellPerByte())
            return byte;
        const std::size_t end = std::min(static_cast<std::size_t>(std::max(byte, 0)), line_.size());
        while (at_ < end) {
            const DecodedChar c = charAt(line_, at_, codec_);
            at_ += static_cast<std::size_t>(c.length);
            column_ += cellsOf(c, codec_);
        }
        return column_;
    }

private:
    std::string_view line_;
    const TextCodec& codec_;
    std::size_t at_ = 0;
    Column column_ = 0;
};

} // namespace

// The line as the scanner sees it: itself (NUL-terminated in the buffer) when it
// has no tab, else a copy with its tabs expanded to the next tab stop in cells.
std::string_view LineTokens::expand(std::string_view line, int tabWidth, const TextCodec& codec)
{
    if (line.find('\t') == std::string_view::npos)
        return line;
    expanded_.clear();
    Column column = 0;
    for (std::size_t at = 0; at < line.size();) {
        const std::size_t tab = std::min(line.find('\t', at), line.size());
        const std::string_view piece = line.substr(at, tab - at);
        expanded_.append(piece);
        column += widthOf(piece, tabWidth, codec);
        if (tab < line.size()) {
            const Column stop = nextColumn('\t', column, tabWidth);
            expanded_.append(static_cast<std::size_t>(stop - column), ' ');
            column = stop;
        }
        at = tab + 1;
    }
    return expanded_;
}

void LineTokens::Scan(const LineBuffer& lines, int index, int tabWidth, const TextCodec& codec, ColumnRange columns)
{
    const std::string_view line = lines.Line(index);
    columns_ = { std::max<Column>(columns.from, 0), columns.to };
    tokens_.clear();
    chars_.clear();
    // Walking the line for its width costs a pass: only where it may be too wide.
    const bool maybeTooWide = line.size() > static_cast<std::size_t>(INT_MAX / tabWidth);
    lineColumns_ = maybeTooWide ? widthOf(line, tabWidth, codec) : 0;
    if (lineColumns_ <= INT_MAX) {
        const std::string_view expanded = expand(line, tabWidth, codec);
        lineColumns_ = widthOf(expanded, tabWidth, codec);
        scanExpanded(expanded, lines, index, codec);
        appendChars(expanded, tabWidth, codec);
        if (expanded_.capacity() > kKeptExpansion)
            expanded_ = {};
        return;
    }
    const Column from = std::min(columns_.from, lineColumns_);
    const Column to = std::clamp(columns.to, from, lineColumns_);
    if (from < to)
        tokens_.push_back({ from, to - from, nullptr });
    appendChars(line, tabWidth, codec);
}

void LineTokens::scanExpanded(std::string_view line, const LineBuffer& lines, int index, const TextCodec& codec)
{
    const Column length = lineColumns_;
    Column scanned = 0;
    bool stopped = false;
    if (TCustomHighlighter* h = lines.Highlighter()) {
        ColumnWalk walk(line, codec);
        h->SetRangeState(lines.StartState(index));
        h->BeginLine(line.data(), index);
        for (; !h->AtLineEnd(); h->NextToken()) {
            const Column start = walk.At(h->TokenStart());
            if (start >= columns_.to) {
                stopped = true;
                break;
            }
            const Column end = walk.At(h->TokenStart() + h->TokenLength());
            if (end > columns_.from)
                tokens_.push_back({ start, end - start, h->TokenAttributes() });
        }
        scanned = walk.At(h->TokenStart());
    }
    if (!stopped && scanned < length && length > columns_.from && scanned < columns_.to)
        tokens_.push_back({ scanned, length - scanned, nullptr });
}

// Appends the characters that touch Columns(): a mark goes with the character
// it joins.
void LineTokens::appendChars(std::string_view line, int tabWidth, const TextCodec& codec)
{
    Column column = 0; // where the next character starts
    Column base = 0;   // where the last one with cells starts, which a mark joins
    bool baseShown = columns_.from == 0;
    for (std::size_t at = 0; at < line.size();) {
        if (line[at] == '\t') {
            const Column stop = nextColumn('\t', column, tabWidth);
            for (Column c = std::max(column, columns_.from); c < std::min(stop, columns_.to); ++c)
                chars_.push_back({ c, U' ', 1 });
            baseShown = stop > columns_.from;
            base = stop - 1;
            column = stop;
            ++at;
            continue;
        }
        const DecodedChar c = charAt(line, at, codec);
        const int cells = cellsOf(c, codec);
        const Column start = cells == 0 ? base : column;
        if (start >= columns_.to)
            break;
        const bool shown = cells == 0 ? baseShown : start + cells > columns_.from;
        if (shown)
            chars_.push_back({ start, c.code, cells });
        if (cells > 0) {
            base = column;
            baseShown = shown;
        }
        column += cells;
        at += static_cast<std::size_t>(c.length);
    }
}
