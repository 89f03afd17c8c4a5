#include "LineTokens.h"

#include <algorithm>
#include <cstring>

namespace {

// Lines with tabs longer than this do not keep their expanded copy between scans.
constexpr std::size_t kKeptExpansion = 64 * 1024;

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
    const std::string_view line = expand(lines.Line(index), tabWidth);
    const int length = static_cast<int>(line.size());
    columns_ = { std::max(columns.from, 0), columns.to };
    lineColumns_ = length;
    tokens_.clear();
    int scanned = 0;
    bool stopped = false;
    if (TCustomHighlighter* h = lines.Highlighter()) {
        h->SetRangeState(lines.StartState(index));
        h->BeginLine(line.data(), index);
        for (; !h->AtLineEnd(); h->NextToken()) {
            const int start = h->TokenStart();
            if (start >= columns.to) {
                stopped = true;
                break;
            }
            const int end = start + h->TokenLength();
            if (end > columns.from)
                tokens_.push_back({ start, end - start, h->TokenAttributes() });
        }
        scanned = h->TokenStart();
    }
    if (!stopped && scanned < length && length > columns.from && scanned < columns.to)
        tokens_.push_back({ scanned, length - scanned, nullptr });
    const int from = std::min(columns_.from, length);
    const int to = std::clamp(columns.to, from, length);
    text_.assign(line.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from)));
    if (expanded_.capacity() > kKeptExpansion)
        expanded_ = {};
}
