#include "LinePainter.h"

#include "Colors.h"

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

void append(QString& text, char32_t code)
{
    if (QChar::requiresSurrogates(code)) {
        text += QChar(QChar::highSurrogate(code));
        text += QChar(QChar::lowSurrogate(code));
    } else {
        text += QChar(static_cast<char16_t>(code));
    }
}

// The characters that touch columns [from, to), each with its marks.
std::span<const ShownChar> charsIn(std::span<const ShownChar> chars, Column from, Column to)
{
    constexpr Column kWidest = 2;
    auto first = std::partition_point(chars.begin(), chars.end(), [&](const ShownChar& c) { return c.column + kWidest <= from; });
    while (first != chars.end() && first->column + std::max(first->cells, 1) <= from)
        ++first;
    const auto last = std::partition_point(first, chars.end(), [&](const ShownChar& c) { return c.column < to; });
    return { first, last };
}

// Whether a wide character of `shown` reaches out of columns [from, to).
bool spillsOut(std::span<const ShownChar> shown, Column from, Column to)
{
    const auto lastBase = std::find_if(shown.rbegin(), shown.rend(), [](const ShownChar& c) { return c.cells > 0; });
    return !shown.empty() && (shown.front().column < from || (lastBase != shown.rend() && lastBase->column + lastBase->cells > to));
}

// A character with its marks, composed where Unicode has a character for both.
// A mark left over is drawn by itself so that it ends where its base's cells
// end: monospaced fonts give some marks an advance of their own, others none.
void drawCluster(QPainter& painter, const CellMetrics& metrics, QPoint at, std::span<const ShownChar> cluster)
{
    QString text;
    for (const ShownChar& c : cluster)
        append(text, c.code);
    text = text.normalized(QString::NormalizationForm_C);
    const QList<uint> codes = text.toUcs4();
    if (codes.size() < 2) {
        painter.drawText(at, text);
        return;
    }
    const auto one = [](uint code) {
        const char32_t character = code;
        return QString::fromUcs4(&character, 1);
    };
    painter.drawText(at, one(codes[0]));
    const int end = at.x() + std::max(cluster.front().cells, 1) * metrics.Width();
    const QFontMetricsF font(painter.font(), painter.device());
    for (qsizetype i = 1; i < codes.size(); ++i) {
        const QString mark = one(codes[i]);
        painter.drawText(QPointF(end - font.horizontalAdvance(mark), at.y()), mark);
    }
}

// Each character at its cell: runs of characters that fit their cells in the
// font of their kind are drawn at once, spaced by it; any other, with its
// marks, on its own.
void drawChars(QPainter& painter, const CellMetrics& metrics, QPoint origin, Column firstColumn, TFontStyles style, std::span<const ShownChar> shown)
{
    const auto xOf = [&](Column column) { return origin.x() + cellCount(firstColumn, column) * metrics.Width(); };
    const int baseline = origin.y() + metrics.Ascent();
    const auto useFont = [&](const QFont& font) {
        if (painter.font() != font)
            painter.setFont(font);
    };
    QString run;
    CellFit runFit = CellFit::Cell;
    int runX = 0;
    const auto flush = [&] {
        if (run.isEmpty())
            return;
        const bool wide = runFit == CellFit::WideCell;
        useFont(wide ? metrics.WideFont(style) : metrics.Font(style));
        painter.drawText(QPoint(runX + (wide ? metrics.WideInset() : 0), baseline), run);
        run.clear();
    };
    for (auto it = shown.begin(); it != shown.end();) {
        const auto next = std::find_if(it + 1, shown.end(), [](const ShownChar& c) { return c.cells > 0; });
        const CellFit fit = next == it + 1 ? metrics.FitOf(it->code, it->cells) : CellFit::Alone;
        if (fit != runFit)
            flush();
        if (fit == CellFit::Alone) {
            useFont(metrics.Font(style));
            drawCluster(painter, metrics, QPoint(xOf(it->column), baseline), { it, next });
        } else {
            if (run.isEmpty())
                runX = xOf(it->column);
            runFit = fit;
            append(run, it->code);
        }
        it = next;
    }
    flush();
}

// The cells are filled with the line's background already.
void paintRun(QPainter& painter, const CellMetrics& metrics, QPoint origin, Column firstColumn, const LineTokens& line,
    const Run& run, TFontStyles style, const QColor& foreground, const QColor& background, const QColor& lineBackground)
{
    const QRect rect(origin.x() + cellCount(firstColumn, run.from) * metrics.Width(), origin.y(), cellCount(run.from, run.to) * metrics.Width(), metrics.Height());
    if (background != lineBackground)
        painter.fillRect(rect, background);
    if (painter.pen().color() != foreground)
        painter.setPen(foreground);
    const std::span<const ShownChar> shown = charsIn(line.Chars(), run.from, run.to);
    // A wide character cut by the run's edge shows the run's part in its colours.
    const bool clipped = spillsOut(shown, run.from, run.to);
    if (clipped) {
        painter.save();
        painter.setClipRect(rect, Qt::IntersectClip);
    }
    drawChars(painter, metrics, origin, firstColumn, style, shown);
    if (clipped)
        painter.restore();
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
        const TFontStyles fontStyle = attribute && style.attributeStyles ? attribute->Style() : TFontStyles {};
        const bool own = !attribute || !style.attributeColors;
        const QColor foreground = own ? style.text : toQColor(attribute->Foreground(), style.systemColors);
        const QColor background = own ? style.background : toQColor(attribute->Background(), style.systemColors);
        // Up to three runs: before, inside and after the selection.
        const Column selFrom = std::clamp(selected.from, from, to);
        const Column selTo = std::clamp(selected.to, selFrom, to);
        for (const Run run : { Run { from, selFrom, false }, Run { selFrom, selTo, true }, Run { selTo, to, false } }) {
            if (run.from >= run.to)
                continue;
            if (run.selected)
                paintRun(painter, cells, origin, firstColumn, line, run, fontStyle, style.selectedText, style.selectedBackground, style.background);
            else
                paintRun(painter, cells, origin, firstColumn, line, run, fontStyle, foreground, background, style.background);
        }
    }
    const Column pastEnd = std::max({ selected.from, line.LineColumns(), firstColumn });
    const Column selectedEnd = std::min(selected.to, lastColumn);
    if (pastEnd < selectedEnd)
        painter.fillRect(origin.x() + cellCount(firstColumn, pastEnd) * cells.Width(), origin.y(), cellCount(pastEnd, selectedEnd) * cells.Width(), cells.Height(), style.selectedBackground);
}
