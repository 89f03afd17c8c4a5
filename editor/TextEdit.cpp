#include "TextEdit.h"

#include <algorithm>
#include <utility>
#include <vector>

TextPos endOf(TextPos from, std::string_view text)
{
    const auto lastBreak = text.rfind('\n');
    if (lastBreak == std::string_view::npos)
        return { from.line, from.byte + static_cast<int>(text.size()) };
    const auto breaks = std::count(text.begin(), text.end(), '\n');
    return { from.line + static_cast<int>(breaks), static_cast<int>(text.size() - lastBreak - 1) };
}

std::string textBetween(const LineBuffer& lines, TextPos from, TextPos to)
{
    if (from.line == to.line)
        return std::string(lines.Line(from.line).substr(from.byte, to.byte - from.byte));
    std::string text(lines.Line(from.line).substr(from.byte));
    for (int line = from.line + 1; line < to.line; ++line) {
        text += '\n';
        text += lines.Line(line);
    }
    text += '\n';
    text += lines.Line(to.line).substr(0, to.byte);
    return text;
}

void replaceText(LineBuffer& lines, TextPos from, TextPos to, std::string_view text)
{
    // Build the new lines first: the views into the buffer die with the change.
    std::vector<std::string> fresh;
    std::string current(lines.Line(from.line).substr(0, from.byte));
    for (char c : text) {
        if (c == '\n')
            fresh.push_back(std::exchange(current, {}));
        else
            current += c;
    }
    current += lines.Line(to.line).substr(to.byte);
    fresh.push_back(std::move(current));

    const int oldCount = to.line - from.line + 1;
    const int newCount = static_cast<int>(fresh.size());
    const int common = std::min(oldCount, newCount);
    for (int i = 0; i < common; ++i)
        if (lines.Line(from.line + i) != fresh[static_cast<std::size_t>(i)])
            lines.SetLine(from.line + i, fresh[static_cast<std::size_t>(i)]);
    if (newCount > oldCount) {
        std::vector<std::string_view> added(fresh.begin() + common, fresh.end());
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
