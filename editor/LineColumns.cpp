/*
 * Converts between byte positions and display columns of a line. Lines of up to kLongLine bytes go
 * straight to columnOf and byteAtColumn; for longer ones marksOf keeps a table of marks, and the
 * lookups step on from a mark at or before the goal. Tables are matched by line, address, size,
 * tab width and codec. An edit that keeps them all would still match, so Clear has to follow a
 * change of the text.
 */
#include "LineColumns.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

constexpr std::size_t kMarkedLines = 256; // more are forgotten at once

// From `from` towards byte `to`: the last character start at or before it and its column.
LineColumns::Mark walk(std::string_view text, LineColumns::Mark from, std::size_t to, int tabWidth, const TextCodec& codec)
{
    to = std::min(to, text.size());
    const std::string_view part = text.substr(from.byte, to - from.byte);
    // A tab's width depends on the column it starts at, so only a part without one can be counted
    // by its bytes.
    if (codec.OneCellPerByte() && !std::memchr(part.data(), '\t', part.size()))
        return { to, from.column + static_cast<Column>(part.size()) };
    while (from.byte < to) {
        const CharacterStep step = stepOver(text, from.byte, from.column, tabWidth, codec);
        // A character reaching past `to` is not taken: with three bytes from 4095 on and `to` at
        // 4096, the mark stays at 4095.
        if (from.byte + step.length > to)
            break;
        from = { from.byte + step.length, step.after };
    }
    return from;
}

} // namespace

// ASCII needs no decoding.
CharacterStep stepOver(std::string_view line, std::size_t at, Column column, int tabWidth, const TextCodec& codec)
{
    const auto byte = static_cast<unsigned char>(line[at]);
    if (codec.OneCellPerByte() || byte < 0x80)
        return { 1, nextColumn(static_cast<char>(byte), column, tabWidth) };
    const DecodedChar c = codec.Decode(line, at);
    return { static_cast<std::size_t>(c.length), column + cellWidth(c.code) };
}

const LineColumns::Marks& LineColumns::marksOf(const LineBuffer& lines, int line, int tabWidth, const TextCodec& codec) const
{
    const std::string_view text = lines.Line(line);
    const auto address = reinterpret_cast<std::uintptr_t>(text.data());
    for (const Marks& m : marks_)
        if (m.line == line && m.text == address && m.size == text.size() && m.tabWidth == tabWidth && m.codec == &codec)
            return m;
    // The line's outdated tables go first, so it has one at most. Adding one may move the others:
    // a returned reference holds only until the next call.
    std::erase_if(marks_, [&](const Marks& m) { return m.line == line; });
    if (marks_.size() >= kMarkedLines)
        marks_.clear();
    Marks& m = marks_.emplace_back(Marks { line, address, text.size(), tabWidth, &codec, {} });
    Mark mark { 0, 0 };
    for (std::size_t at = 0; at < text.size(); at += kStride) {
        // Going on from the mark before passes the line just once; mark i belongs to byte i *
        // kStride.
        mark = walk(text, mark, at, tabWidth, codec);
        m.marks.push_back(mark);
    }
    m.marks.push_back(walk(text, mark, text.size(), tabWidth, codec)); // the line's width
    return m;
}

Column LineColumns::ColumnOf(const LineBuffer& lines, TextPos pos, int tabWidth, const TextCodec& codec) const
{
    const std::string_view text = lines.Line(pos.line);
    if (text.size() <= kLongLine)
        return columnOf(text, pos.byte, tabWidth, codec);
    const std::vector<Mark>& marks = marksOf(lines, pos.line, tabWidth, codec).marks;
    const auto byte = static_cast<std::size_t>(std::max(pos.byte, 0));
    if (byte >= text.size())
        return marks.back().column + static_cast<Column>(byte - text.size());
    // Byte 10000 starts from mark 2, which is at or just before byte 8192.
    return walk(text, marks[byte / kStride], byte, tabWidth, codec).column;
}

Column LineColumns::LineEnd(const LineBuffer& lines, int line, int tabWidth, const TextCodec& codec) const
{
    return ColumnOf(lines, { line, static_cast<int>(lines.Line(line).size()) }, tabWidth, codec);
}

int LineColumns::ByteAt(const LineBuffer& lines, int line, Column column, int tabWidth, const TextCodec& codec) const
{
    const std::string_view text = lines.Line(line);
    if (text.size() <= kLongLine)
        return byteAtColumn(text, column, tabWidth, codec);
    const std::vector<Mark>& marks = marksOf(lines, line, tabWidth, codec).marks;
    column = std::max<Column>(column, 0);
    // Past the line's width each column counts as one byte, the reverse of what ColumnOf does
    // there.
    if (column >= marks.back().column)
        return static_cast<int>(std::min<Column>(static_cast<Column>(text.size()) + (column - marks.back().column), INT_MAX));
    // The last mark at or before the column; the byte lies in its stride.
    const auto mark = std::upper_bound(marks.begin(), marks.end() - 1, column, [](Column c, const Mark& m) { return c < m.column; }) - 1;
    // The first mark has column 0 and `column` is not negative, so stepping back one from the
    // bound stays in the table.
    Mark at = *mark;
    while (at.byte < text.size()) {
        const CharacterStep step = stepOver(text, at.byte, at.column, tabWidth, codec);
        // A column inside a tab or a wide character gives that character's start: for a tab over
        // columns 8 to 15, column 11 gives the tab's byte.
        if (step.after > column)
            return static_cast<int>(at.byte);
        at = { at.byte + step.length, step.after };
    }
    return static_cast<int>(text.size());
}
