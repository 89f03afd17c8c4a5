#include "TextEdit.h"

namespace {

// A byte index of a line, as string_view counts it.
std::size_t at(int byte) { return static_cast<std::size_t>(byte); }

bool endsLine(std::string_view text, std::size_t i)
{
    return text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'));
}

// The lines from `from` to `to`, each but the last followed by `breakAfter(line)`,
// in a string of the exact size: a large text is not copied while it grows.
template <class BreakAfter>
std::string joined(const LineBuffer& lines, TextPos from, TextPos to, BreakAfter breakAfter)
{
    if (from.line == to.line)
        return std::string(lines.Line(from.line).substr(at(from.byte), at(to.byte - from.byte)));
    const auto piece = [&](int line) {
        std::string_view text = lines.Line(line);
        if (line == to.line)
            text = text.substr(0, at(to.byte));
        return line == from.line ? text.substr(at(from.byte)) : text;
    };
    std::size_t size = 0;
    for (int line = from.line; line <= to.line; ++line)
        size += piece(line).size() + (line < to.line ? breakAfter(line).size() : 0);
    std::string text;
    text.reserve(size);
    for (int line = from.line; line < to.line; ++line) {
        text += piece(line);
        text += breakAfter(line);
    }
    text += piece(to.line);
    return text;
}

// Whether the change stays inside one line that keeps some bytes and its break,
// so that it can be made in place (an emptied line may need another break).
bool withinOneLine(const LineBuffer& lines, TextPos from, TextPos to, std::string_view text, std::optional<LineBreak> lastBreak)
{
    if (from.line != to.line || lastBreak.value_or(lines.BreakAfter(to.line)) != lines.BreakAfter(to.line))
        return false;
    const std::size_t kept = lines.Line(from.line).size() - static_cast<std::size_t>(to.byte - from.byte);
    return kept + text.size() > 0 && text.find_first_of("\r\n") == std::string_view::npos;
}

} // namespace

int breakCount(std::string_view text)
{
    int breaks = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
        breaks += endsLine(text, i);
    return breaks;
}

TextPos endOf(TextPos from, std::string_view text)
{
    const auto lastBreak = text.find_last_of("\r\n");
    if (lastBreak == std::string_view::npos)
        return { from.line, from.byte + static_cast<int>(text.size()) };
    return { from.line + breakCount(text), static_cast<int>(text.size() - lastBreak - 1) };
}

TextPos movedPlace(TextPos pos, TextPos from, TextPos to, TextPos end)
{
    if (pos < from)
        return pos;
    if (pos < to)
        return from;
    if (pos.line == to.line)
        return { end.line, end.byte + pos.byte - to.byte };
    return { pos.line + end.line - to.line, pos.byte };
}

std::string textBetween(const LineBuffer& lines, TextPos from, TextPos to)
{
    return joined(lines, from, to, [](int) { return std::string_view("\n"); });
}

std::string bytesBetween(const LineBuffer& lines, TextPos from, TextPos to)
{
    return joined(lines, from, to, [&lines](int line) { return lineBreakBytes(lines.BreakAfter(line)); });
}

LineBreak replaceText(LineBuffer& lines, TextPos from, TextPos to, std::string_view text, std::optional<LineBreak> lastBreak)
{
    if (withinOneLine(lines, from, to, text, lastBreak)) {
        lines.SpliceLine(from.line, static_cast<std::size_t>(from.byte), static_cast<std::size_t>(to.byte), text);
        return lines.BreakAfter(from.line);
    }
    // The bytes around the range join the text's first and last lines.
    const std::string_view pieces[] = { lines.Line(from.line).substr(0, at(from.byte)), text, lines.Line(to.line).substr(at(to.byte)) };
    return lines.ReplaceLines(from.line, to.line - from.line + 1, pieces, lastBreak.value_or(lines.BreakAfter(to.line)));
}

std::string normalizeBreaks(std::string_view text)
{
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            result += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            result += text[i];
        }
    }
    return result;
}

std::string withBreaks(std::string_view plain, LineBreak lineBreak)
{
    if (lineBreak == LineBreak::Lf)
        return std::string(plain);
    std::string exact;
    exact.reserve(plain.size());
    for (char c : plain) {
        if (c == '\n')
            exact += lineBreakBytes(lineBreak);
        else
            exact += c;
    }
    return exact;
}
