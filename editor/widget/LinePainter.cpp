#include "LinePainter.h"

#include "Colors.h"
#include "Windows1252.h"

#include <QPainter>

#include <algorithm>

namespace {

struct Run {
    int from;
    int to;
    bool selected;
};

// The cells are filled with the line's background already.
void paintRun(QPainter& painter, const CellMetrics& cells, QPoint origin, int firstColumn, const LineTokens& line,
    const Run& run, const QFont& font, const QColor& foreground, const QColor& background, const QColor& lineBackground)
{
    const QRect rect(origin.x() + (run.from - firstColumn) * cells.Width(), origin.y(), (run.to - run.from) * cells.Width(), cells.Height());
    if (background != lineBackground)
        painter.fillRect(rect, background);
    if (painter.font() != font)
        painter.setFont(font);
    if (painter.pen().color() != foreground)
        painter.setPen(foreground);
    const auto from = static_cast<std::size_t>(run.from - line.TextColumn());
    painter.drawText(QPoint(rect.left(), origin.y() + cells.Ascent()), bytesToQString(line.Text().substr(from, static_cast<std::size_t>(run.to - run.from))));
}

} // namespace

void paintLine(QPainter& painter, const CellMetrics& cells, QPoint origin, const LineTokens& line,
    int firstColumn, int columns, const LinePaintStyle& style, ColumnSpan selected)
{
    const int lastColumn = firstColumn + columns;
    for (const PaintToken& token : line.Tokens()) {
        const int from = std::max(token.column, firstColumn);
        const int to = std::min(token.column + token.length, lastColumn);
        if (from >= to)
            continue;
        const THighlightAttributes* attribute = token.attribute;
        const QFont& font = cells.Font(attribute && style.attributeStyles ? attribute->Style() : TFontStyles {});
        const bool own = !attribute || !style.attributeColors;
        const QColor foreground = own ? style.text : toQColor(attribute->Foreground());
        const QColor background = own ? style.background : toQColor(attribute->Background());
        // Up to three runs: before, inside and after the selection.
        const int selFrom = std::clamp(selected.from, from, to);
        const int selTo = std::clamp(selected.to, selFrom, to);
        for (const Run run : { Run { from, selFrom, false }, Run { selFrom, selTo, true }, Run { selTo, to, false } }) {
            if (run.from >= run.to)
                continue;
            if (run.selected)
                paintRun(painter, cells, origin, firstColumn, line, run, font, style.selectedText, style.selectedBackground, style.background);
            else
                paintRun(painter, cells, origin, firstColumn, line, run, font, foreground, background, style.background);
        }
    }
    const int pastEnd = std::max({ selected.from, line.LineColumns(), firstColumn });
    const int selectedEnd = std::min(selected.to, lastColumn);
    if (pastEnd < selectedEnd)
        painter.fillRect(origin.x() + (pastEnd - firstColumn) * cells.Width(), origin.y(), (selectedEnd - pastEnd) * cells.Width(), cells.Height(), style.selectedBackground);
}
