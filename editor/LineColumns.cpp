#include "LineColumns.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

constexpr std::size_t kMarkedLines = 256; // more are forgotten at once

// The column after `text`, which starts at `column`.
Column walk(std::string_view text, Column column, int tabWidth)
{
    if (!std::memchr(text.data(), '\t', text.size()))
        return column + static_cast<Column>(text.size());
    for (const char c : text)
        column = nextColumn(c, column, tabWidth);
    return column;
}

} // namespace

const LineColumns::Marks& LineColumns::marksOf(const LineBuffer& lines, int line, int tabWidth) const
{
    const std::string_view text = lines.Line(line);
    const auto address = reinterpret_cast<std::uintptr_t>(text.data());
    for (const Marks& m : marks_)
        if (m.line == line && m.text == address && m.size == text.size() && m.tabWidth == tabWidth)
            return m;
    std::erase_if(marks_, [&](const Marks& m) { return m.line == line; });
    if (marks_.size() >= kMarkedLines)
        marks_.clear();
    Marks& m = marks_.emplace_back(Marks { line, address, text.size(), tabWidth, {} });
    Column column = 0;
    for (std::size_t at = 0; at < text.size(); at += kStride) {
        m.columns.push_back(column);
        column = walk(text.substr(at, kStride), column, tabWidth);
    }
    m.columns.push_back(column); // past the end: the line's width
    return m;
}

Column LineColumns::ColumnOf(const LineBuffer& lines, TextPos pos, int tabWidth) const
{
    const std::string_view text = lines.Line(pos.line);
    if (text.size() <= kLongLine)
        return columnOf(text, pos.byte, tabWidth);
    const std::vector<Column>& columns = marksOf(lines, pos.line, tabWidth).columns;
    const auto byte = static_cast<std::size_t>(std::max(pos.byte, 0));
    if (byte >= text.size())
        return columns.back() + static_cast<Column>(byte - text.size());
    const std::size_t mark = byte / kStride;
    return walk(text.substr(mark * kStride, byte - mark * kStride), columns[mark], tabWidth);
}

Column LineColumns::LineEnd(const LineBuffer& lines, int line, int tabWidth) const
{
    return ColumnOf(lines, { line, static_cast<int>(lines.Line(line).size()) }, tabWidth);
}

int LineColumns::ByteAt(const LineBuffer& lines, int line, Column column, int tabWidth) const
{
    const std::string_view text = lines.Line(line);
    if (text.size() <= kLongLine)
        return byteAtColumn(text, column, tabWidth);
    const std::vector<Column>& columns = marksOf(lines, line, tabWidth).columns;
    column = std::max<Column>(column, 0);
    if (column >= columns.back())
        return static_cast<int>(std::min<Column>(static_cast<Column>(text.size()) + (column - columns.back()), INT_MAX));
    // The last mark at or before the column; the byte lies in its stride.
    const auto mark = static_cast<std::size_t>(std::upper_bound(columns.begin(), columns.end() - 1, column) - columns.begin()) - 1;
    Column at = columns[mark];
    for (std::size_t byte = mark * kStride; byte < text.size(); ++byte) {
        const Column next = nextColumn(text[byte], at, tabWidth);
        if (next > column)
            return static_cast<int>(byte);
        at = next;
    }
    return static_cast<int>(text.size());
}
