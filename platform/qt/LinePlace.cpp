/*
 * Reads a typed line and column and turns them into a caret position inside the text.
 */
#include "LinePlace.h"

#include <algorithm>
#include <climits>

namespace {

std::optional<int> number(QStringView text)
{
    text = text.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    long long value = 0;
    for (const QChar c : text) {
        // Accepts plain digits alone, so "-3" and "+3" are refused.
        if (c < u'0' || c > u'9')
            return std::nullopt;
        // Capped at each digit, so the next multiplication by ten cannot overflow a long long.
        value = std::min<long long>(value * 10 + (c.unicode() - u'0'), INT_MAX);
    }
    return static_cast<int>(value);
}

} // namespace

std::optional<LinePlace> parseLinePlace(QStringView text)
{
    const qsizetype colon = text.indexOf(u':');
    const std::optional<int> line = number(text.left(colon < 0 ? text.size() : colon));
    if (!line)
        return std::nullopt;
    if (colon < 0)
        return LinePlace { *line, std::nullopt };
    // "12:" fails on the empty column and "12:5:1" on the second colon.
    const std::optional<int> column = number(text.mid(colon + 1));
    if (!column)
        return std::nullopt;
    return LinePlace { *line, column };
}

TextPos caretPlace(const EditorModel& model, LinePlace place)
{
    const int line = std::clamp(place.line, 1, model.Lines().Count()) - 1;
    if (!place.column)
        return { line, 0 };
    const int byte = model.ByteAtColumn(line, std::max(*place.column, 1) - 1);
    return { line, std::min(byte, static_cast<int>(model.Lines().Line(line).size())) };
}
