#include "LineTokens.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

// Lines with tabs longer than this do not keep their expanded copy between scans.
constexpr std::size_t kKeptExpansion = 64 * 1024;

Column widthOf(std::string_view line, int tabWidth)
{
    if (!std::memchr(line.data(), '\t', line.size()))
        return static_cast<Column>(line.size());
    return columnOf(line, static_cast<int>(line.size()), tabWidth);
}

// Appends columns [from, to) of `line`, tabs expanded to spaces.
void appendColumns(std::string& out, std::string_view line, ColumnRange columns, int tabWidth)
{
    Column at = 0;
    std::size_t byte = 0;
    for (; byte < line.size(); ++byte) {
        const Column next = nextColumn(line[byte], at, tabWidth);
        if (next > columns.from)
            break;
        at = next;
    }
    for (; byte < line.size() && at < columns.to; ++byte) {
        const Column next = nextColumn(line[byte], at, tabWidth);
        if (line[byte] == '\t')
            out.append(static_cast<std::size_t>(std::min(next, columns.to) - std::max(at, columns.from)), ' ');
        else
            out += line[byte];
        at = next;
    }
}

} // namespace

// The line as the scanner sees it: itself (NUL-terminated in the buffer) when it
// has no tab, else a copy with its tabs expanded.
std::string_view LineTokens::expand(std::string_view line, int tabWidth)
{
    if (line.find('\t') == std::string_view::npos)
        return line;
    expanded_.clear();
    const auto width = static_cast<std::size_t>(tabWidth);
    for (std::size_t at = 0; at < line.size();) {
        const std::size_t tab = std::min(line.find('\t', at), line.size());
        expanded_.append(line.substr(at, tab - at));
        if (tab < line.size())
            expanded_.append(width - expanded_.size() % width, ' ');
        at = tab + 1;
    }
    return expanded_;
}

void LineTokens::Scan(const LineBuffer& lines, int index, int tabWidth, ColumnRange columns)
{
    const std::string_view line = lines.Line(index);
    columns_ = { std::max<Column>(columns.from, 0), columns.to };
    tokens_.clear();
    text_.clear();
    // Walking the line for its width costs a pass: only where it may be too wide.
    const bool maybeTooWide = line.size() > static_cast<std::size_t>(INT_MAX / tabWidth);
    lineColumns_ = maybeTooWide ? widthOf(line, tabWidth) : 0;
    if (lineColumns_ <= INT_MAX) {
        const std::string_view expanded = expand(line, tabWidth);
        lineColumns_ = static_cast<Column>(expanded.size());
        scanExpanded(expanded, lines, index, columns);
        return;
    }
    const Column from = std::min(columns_.from, lineColumns_);
    const Column to = std::clamp(columns.to, from, lineColumns_);
    if (from < to)
        tokens_.push_back({ from, to - from, nullptr });
    appendColumns(text_, line, { from, to }, tabWidth);
}

void LineTokens::scanExpanded(std::string_view line, const LineBuffer& lines, int index, ColumnRange columns)
{
    const Column length = lineColumns_;
    Column scanned = 0;
    bool stopped = false;
    if (TCustomHighlighter* h = lines.Highlighter()) {
        h->SetRangeState(lines.StartState(index));
        h->BeginLine(line.data(), index);
        for (; !h->AtLineEnd(); h->NextToken()) {
            const Column start = h->TokenStart();
            if (start >= columns.to) {
                stopped = true;
                break;
            }
            const Column end = start + h->TokenLength();
            if (end > columns.from)
                tokens_.push_back({ start, end - start, h->TokenAttributes() });
        }
        scanned = h->TokenStart();
    }
    if (!stopped && scanned < length && length > columns.from && scanned < columns.to)
        tokens_.push_back({ scanned, length - scanned, nullptr });
    const Column from = std::min(columns_.from, length);
    const Column to = std::clamp(columns.to, from, length);
    text_.assign(line.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from)));
    if (expanded_.capacity() > kKeptExpansion)
        expanded_ = {};
}
