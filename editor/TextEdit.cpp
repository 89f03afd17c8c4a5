#include "TextEdit.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

bool endsLine(std::string_view text, std::size_t i)
{
    return text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'));
}

// The lines from `from` to `to`, each but the last followed by `breakAfter(line)`.
template <class BreakAfter>
std::string joined(const LineBuffer& lines, TextPos from, TextPos to, BreakAfter breakAfter)
{
    if (from.line == to.line)
        return std::string(lines.Line(from.line).substr(from.byte, to.byte - from.byte));
    std::string text(lines.Line(from.line).substr(from.byte));
    text += breakAfter(from.line);
    for (int line = from.line + 1; line < to.line; ++line) {
        text += lines.Line(line);
        text += breakAfter(line);
    }
    text += lines.Line(to.line).substr(0, to.byte);
    return text;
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

void replaceText(LineBuffer& lines, TextPos from, TextPos to, std::string_view text)
{
    // Build the new lines first: the views into the buffer die with the change.
    struct FreshLine {
        std::string text;
        LineBreak lineBreak;
    };
    std::vector<FreshLine> fresh;
    std::string current(lines.Line(from.line).substr(0, from.byte));
    for (std::size_t at = 0;;) {
        std::size_t stop = at;
        while (stop < text.size() && text[stop] != '\r' && text[stop] != '\n')
            ++stop;
        current += text.substr(at, stop - at);
        if (stop == text.size())
            break;
        const bool crLf = text[stop] == '\r' && stop + 1 < text.size() && text[stop + 1] == '\n';
        fresh.push_back({ std::exchange(current, {}), crLf ? LineBreak::CrLf : text[stop] == '\r' ? LineBreak::Cr : LineBreak::Lf });
        at = stop + (crLf ? 2 : 1);
    }
    current += lines.Line(to.line).substr(to.byte);
    fresh.push_back({ std::move(current), lines.BreakAfter(to.line) });

    const int oldCount = to.line - from.line + 1;
    const int newCount = static_cast<int>(fresh.size());
    const int common = std::min(oldCount, newCount);
    const auto lineAt = [&](int i) { return TextLine { fresh[static_cast<std::size_t>(i)].text, fresh[static_cast<std::size_t>(i)].lineBreak }; };
    for (int i = 0; i < common; ++i)
        if (lines.Line(from.line + i) != lineAt(i).text || lines.BreakAfter(from.line + i) != lineAt(i).lineBreak)
            lines.SetLine(from.line + i, lineAt(i));
    if (newCount > oldCount) {
        std::vector<TextLine> added;
        for (int i = common; i < newCount; ++i)
            added.push_back(lineAt(i));
        lines.InsertLines(from.line + common, added);
    } else if (oldCount > newCount) {
        lines.EraseLines(from.line + common, oldCount - newCount);
    }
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
