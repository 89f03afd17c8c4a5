#pragma once
// Paints one line of tokens in character cells, for the screen and the printer.

#include "CellMetrics.h"
#include "LineTokens.h"

#include <QColor>
#include <QPalette>
#include <QPoint>

class QPainter;

struct LinePaintStyle {
    QColor text;       // the editor's own colours, for tokens without an attribute
    QColor background; // (and for every token when attributeColors is off)
    QColor selectedText;
    QColor selectedBackground;
    QPalette systemColors; // what the attributes' system colours resolve through
    bool attributeColors = true;
    bool attributeStyles = true;
};

// Display columns [from, to); `to` may lie beyond the text (selected cells past
// the end of the line).
struct ColumnSpan {
    Column from = 0;
    Column to = 0;
};

// Paints columns [firstColumn, firstColumn + columns) of `line` with the cell of
// firstColumn at `origin` (its top left), on cells already filled with
// style.background. Cells past the end of the text are left alone but for the
// selected ones. `line` must hold at least those columns.
void paintLine(QPainter& painter, const CellMetrics& cells, QPoint origin, const LineTokens& line,
    Column firstColumn, int columns, const LinePaintStyle& style, ColumnSpan selected = {});
