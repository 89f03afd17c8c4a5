#include "TextEdit.h"

#include <algorithm>
#include <span>
#include <vector>

namespace {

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
        return std::string(lines.Line(from.line).substr(from.byte, to.byte - from.byte));
    const auto piece = [&](int line) {
        std::string_view text = lines.Line(line);
        if (line == to.line)
            text = text.substr(0, to.byte);
        return line == from.line ? text.substr(from.byte) : text;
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

// A lone CR followed by an empty line's lone LF reads back as one CR LF, so
// such an empty line ends in CR LF: what is on screen is what a reader sees.
void keepBreaksApart(LineBreak before, std::span<TextLine> lines)
{
    for (TextLine& line : lines) {
        if (before == LineBreak::Cr && line.text.empty() && line.lineBreak == LineBreak::Lf)
            line.lineBreak = LineBreak::CrLf;
        before = line.lineBreak;
    }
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
    // The new lines are views into `text`, but for the first and the last, which
    // take the bytes around the range; the buffer copies each line once.
    std::vector<TextLine> fresh;
    for (std::size_t at = 0;;) {
        std::size_t stop = at;
        while (stop < text.size() && text[stop] != '\r' && text[stop] != '\n')
            ++stop;
        if (stop == text.size()) {
            fresh.push_back({ text.substr(at), lastBreak.value_or(lines.BreakAfter(to.line)) });
            break;
        }
        const bool crLf = text[stop] == '\r' && stop + 1 < text.size() && text[stop + 1] == '\n';
        fresh.push_back({ text.substr(at, stop - at), crLf ? LineBreak::CrLf : text[stop] == '\r' ? LineBreak::Cr : LineBreak::Lf });
        at = stop + (crLf ? 2 : 1);
    }
    std::string first(lines.Line(from.line).substr(0, from.byte));
    first += fresh.front().text;
    std::string last;
    if (fresh.size() == 1) {
        first += lines.Line(to.line).substr(to.byte);
    } else {
        last = fresh.back().text;
        last += lines.Line(to.line).substr(to.byte);
        fresh.back().text = last;
    }
    fresh.front().text = first;
    keepBreaksApart(from.line > 0 ? lines.BreakAfter(from.line - 1) : LineBreak::None, fresh);

    // Lines the change leaves as they were keep their storage.
    const int oldCount = to.line - from.line + 1;
    const int newCount = static_cast<int>(fresh.size());
    const auto same = [&](int line, int i) {
        return lines.Line(line) == fresh[static_cast<std::size_t>(i)].text && lines.BreakAfter(line) == fresh[static_cast<std::size_t>(i)].lineBreak;
    };
    int front = 0;
    while (front < std::min(oldCount, newCount) && same(from.line + front, front))
        ++front;
    int back = 0;
    while (front + back < std::min(oldCount, newCount) && same(to.line - back, newCount - 1 - back))
        ++back;
    if (front + back == oldCount && oldCount == newCount)
        return fresh.back().lineBreak;
    lines.ReplaceLines(from.line + front, oldCount - front - back, std::span(fresh).subspan(static_cast<std::size_t>(front), static_cast<std::size_t>(newCount - front - back)));
    return fresh.back().lineBreak;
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
