#include "LinePainter.h"

#include "Colors.h"
#include "Windows1252.h"

#include <QPainter>

#include <algorithm>

namespace {

struct Run {
    Column from;
    Column to;
    bool selected;
};

// Columns within the painted ones are at most `columns` apart, so their cells fit an int.
int cellCount(Column from, Column to) { return static_cast<int>(to - from); }

// The cells are filled with the line's background already.
void paintRun(QPainter& painter, const CellMetrics& metrics, QPoint origin, Column firstColumn, const LineTokens& line,
    const Run& run, const QFont& font, const QColor& foreground, const QColor& background, const QColor& lineBackground)
{
    const QRect rect(origin.x() + cellCount(firstColumn, run.from) * metrics.Width(), origin.y(), cellCount(run.from, run.to) * metrics.Width(), metrics.Height());
    if (background != lineBackground)
        painter.fillRect(rect, background);
    if (painter.font() != font)
        painter.setFont(font);
    if (painter.pen().color() != foreground)
        painter.setPen(foreground);
    const auto from = static_cast<std::size_t>(run.from - line.TextColumn());
    painter.drawText(QPoint(rect.left(), origin.y() + metrics.Ascent()), bytesToQString(line.Text().substr(from, static_cast<std::size_t>(run.to - run.from))));
}

} // namespace

void paintLine(QPainter& painter, const CellMetrics& cells, QPoint origin, const LineTokens& line,
    Column firstColumn, int columns, const LinePaintStyle& style, ColumnSpan selected)
{
    const Column lastColumn = firstColumn + columns;
    for (const PaintToken& token : line.Tokens()) {
        const Column from = std::max(token.column, firstColumn);
        const Column to = std::min(token.column + token.length, lastColumn);
        if (from >= to)
            continue;
        const THighlightAttributes* attribute = token.attribute;
        const QFont& font = cells.Font(attribute && style.attributeStyles ? attribute->Style() : TFontStyles {});
        const bool own = !attribute || !style.attributeColors;
        const QColor foreground = own ? style.text : toQColor(attribute->Foreground());
        const QColor background = own ? style.background : toQColor(attribute->Background());
        // Up to three runs: before, inside and after the selection.
        const Column selFrom = std::clamp(selected.from, from, to);
        const Column selTo = std::clamp(selected.to, selFrom, to);
        for (const Run run : { Run { from, selFrom, false }, Run { selFrom, selTo, true }, Run { selTo, to, false } }) {
            if (run.from >= run.to)
                continue;
            if (run.selected)
                paintRun(painter, cells, origin, firstColumn, line, run, font, style.selectedText, style.selectedBackground, style.background);
            else
                paintRun(painter, cells, origin, firstColumn, line, run, font, foreground, background, style.background);
        }
    }
    const Column pastEnd = std::max({ selected.from, line.LineColumns(), firstColumn });
    const Column selectedEnd = std::min(selected.to, lastColumn);
    if (pastEnd < selectedEnd)
        painter.fillRect(origin.x() + cellCount(firstColumn, pastEnd) * cells.Width(), origin.y(), cellCount(pastEnd, selectedEnd) * cells.Width(), cells.Height(), style.selectedBackground);
}
