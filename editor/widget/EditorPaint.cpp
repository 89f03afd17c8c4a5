// Painting of TCustomEditor: only the lines that the exposed rectangle crosses
// are drawn, and each is scanned only up to the rectangle's right edge.

#include "CustomEditor.h"

#include "Colors.h"
#include "Selection.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <limits>

namespace {

// Draws the exposed part of the view in layers: background, text, bracket boxes, caret, then the
// gutter. The model's top line and left column tie rows and columns to pixels, and selectedColumns
// gives each line its highlighted span. Two caches outlive a paint: the tokens of the lines on
// screen, and the last bracket match. The text layers are clipped to the right of the gutter, so
// the clip has to go before the gutter is drawn.
constexpr Column kWholeRow = std::numeric_limits<Column>::max();

} // namespace

LinePaintStyle TCustomEditor::paintStyle() const
{
    const QPalette& colors = ShownPalette();
    return {
        .text = colors.color(QPalette::Text),
        .background = toQColor(color_, colors),
        .selectedText = colors.color(QPalette::HighlightedText),
        .selectedBackground = colors.color(QPalette::Highlight),
        .systemColors = colors,
    };
}

void TCustomEditor::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    const QRect exposed = event->rect();
    const LinePaintStyle style = paintStyle();
    painter.fillRect(exposed, style.background);

    const LineBuffer& lines = model_.Lines();
    const int height = cells_->Height();
    const int top = model_.TopLine();
    const Column left = model_.LeftColumn();
    // With rows 20 pixels high, an exposed top of 45 gives row 2, which is drawn whole although
    // only part of it is exposed.
    const int firstLine = top + exposed.top() / height;
    // Below the end of the text this falls under firstLine, so the loop draws nothing and the
    // background remains.
    const int lastLine = std::min(top + exposed.bottom() / height, lines.Count() - 1);
    // An exposed rectangle that starts in the gutter would give a negative distance; it counts as
    // starting at the left column.
    const Column firstColumn = left + std::max(exposed.left() - gutterWidth(), 0) / cells_->Width();
    // Counts the cell under the right edge too. With a gutter of 40, cells 10 wide, left column 5
    // and x from 65 to 124 exposed, firstColumn is 5 + 2 = 7 and columns is 8 + 5 + 1 - 7 = 7, so
    // columns 7 to 13 are drawn.
    const int columns = static_cast<int>((exposed.right() - gutterWidth()) / cells_->Width() + left + 1 - firstColumn);

    painter.setClipRect(QRect(gutterWidth(), 0, viewport()->width() - gutterWidth(), viewport()->height()) & exposed);
    for (int line = firstLine; line <= lastLine; ++line) {
        const LineTokens& tokens = screenTokens_.Line(lines, line, model_.TabWidth(), model_.Codec(), { firstColumn, firstColumn + columns });
        const QPoint origin(gutterWidth() + static_cast<int>(firstColumn - left) * cells_->Width(), (line - top) * height);
        paintLine(painter, *cells_, origin, tokens, firstColumn, columns, style, selectedColumns(line));
    }
    // The range is that of the view and not of the exposed lines, so a small repaint, such as one
    // for the caret, does not throw away the tokens of the other rows.
    screenTokens_.KeepOnly(top, top + visibleLines());
    paintBrackets(painter);
    paintCaret(painter);
    painter.setClipping(false);
    if (exposed.left() < gutterWidth())
        paintGutter(painter, firstLine, lastLine);
    continueStates();
}

void TCustomEditor::paintGutter(QPainter& painter, int firstLine, int lastLine)
{
    painter.fillRect(0, 0, gutterWidth(), viewport()->height(), ShownPalette().color(QPalette::Window));
    if (lineNumbers_)
        paintLineNumbers(painter, firstLine, lastLine);
    // The clip set for each bookmark below is undone by the restore.
    painter.save();
    const int height = cells_->Height();
    for (int number = 0; number < static_cast<int>(bookmarkImages_.size()); ++number) {
        const std::optional<int> line = model_.BookmarkLine(number);
        if (!line || *line < firstLine || *line > lastLine)
            continue;
        // Centred on its row and cut to it when the row is lower than the picture.
        const QRect row(0, (*line - model_.TopLine()) * height, gutterWidth(), height);
        painter.setClipRect(row);
        // A picture of 16 pixels in a row of 12 starts 2 pixels above it, and the clip cuts 2
        // pixels off its top and bottom.
        painter.drawPixmap(gutterWidth() - kPictureSize - kGutterPadding, row.top() + (height - kPictureSize) / 2, bookmarkImages_[static_cast<std::size_t>(number)]);
    }
    painter.restore();
}

// A box in the text's colour round the bracket by the caret and round its partner.
void TCustomEditor::paintBrackets(QPainter& painter)
{
    const BracketMarks now { model_.TextRevision(), model_.Caret(), model_.HighLighter(), std::nullopt };
    // The match is searched again only when the text, the caret or the highlighter has changed. A
    // search that found no pair is kept as well, so other repaints do not repeat it.
    if (!bracketMarks_ || bracketMarks_->revision != now.revision || bracketMarks_->caret != now.caret || bracketMarks_->highlighter != now.highlighter) {
        bracketMarks_ = now;
        bracketMarks_->pair = matchBracket(model_.Lines(), now.caret);
    }
    if (!bracketMarks_->pair)
        return;
    painter.save();
    painter.setPen(ShownPalette().color(QPalette::Text));
    painter.setBrush(Qt::NoBrush);
    // An outline one pixel wide reaches one pixel past its rectangle's width and height, so the
    // box is made smaller by one to stay within its cell.
    for (const TextPos pos : { bracketMarks_->pair->bracket, bracketMarks_->pair->partner })
        painter.drawRect(QRect(CellOrigin(pos), QSize(cells_->Width(), cells_->Height())).adjusted(0, 0, -1, -1));
    painter.restore();
}

// Right-aligned in the cells of the last line's digits, one based.
void TCustomEditor::paintLineNumbers(QPainter& painter, int firstLine, int lastLine)
{
    const int digits = numberDigits();
    const int top = model_.TopLine();
    painter.setPen(ShownPalette().color(QPalette::WindowText));
    painter.setFont(cells_->Font({}));
    for (int line = firstLine; line <= lastLine; ++line) {
        const QString number = QString::number(line + 1);
        // With three digits, the number 7 starts two cells in from the padding.
        const int x = kGutterPadding + (digits - static_cast<int>(number.size())) * cells_->Width();
        // drawText takes the baseline as its y, hence the ascent added to the row's top.
        painter.drawText(x, (line - top) * cells_->Height() + cells_->Ascent(), number);
    }
}

// A bar in insert mode, a block in overwrite mode; while a selection is being
// dragged, a bar where it would drop.
void TCustomEditor::paintCaret(QPainter& painter)
{
    const QColor color = ShownPalette().color(QPalette::Text);
    // The drop bar replaces the caret and is drawn whatever the focus or the blinking.
    if (dropPos_) {
        painter.fillRect(QRect(CellOrigin(*dropPos_), QSize(2, cells_->Height())), color);
        return;
    }
    if (!hasFocus() || !caretShown_)
        return;
    const QPoint origin = CellOrigin(model_.Caret());
    if (model_.InsertMode()) {
        painter.fillRect(QRect(origin, QSize(2, cells_->Height())), color);
        return;
    }
    // XOR with white inverts the colours of the cell, so the character under the block stays
    // readable. The mode must be put back, as the gutter is painted next with the same painter.
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.fillRect(QRect(origin, QSize(cells_->Width(), cells_->Height())), Qt::white);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

// The display columns of `line` that the selection covers; one cell past the
// end stands for a selected line break.
ColumnSpan TCustomEditor::selectedColumns(int line) const
{
    // Painting and the mouse's test for a press inside the selection both rely on these spans, so
    // a change here alters what can be dragged as well as what is highlighted.
    if (!model_.SelectionPresent())
        return {};
    const LineBuffer& lines = model_.Lines();
    const Selection selection { model_.Anchor(), model_.Caret(), model_.SelectionModeNow() };
    switch (selection.mode) {
    case SelectionMode::Normal: {
        const auto [from, to] = streamRange(lines, selection);
        if (line < from.line || line > to.line)
            return {};
        const Column end = line == to.line ? model_.ColumnAt(to) : model_.LineEndColumn(line) + 1;
        return { line == from.line ? model_.ColumnAt(from) : 0, end };
    }
    case SelectionMode::Line: {
        const auto [first, last] = lineRange(selection);
        return line < first || line > last ? ColumnSpan {} : ColumnSpan { 0, kWholeRow };
    }
    case SelectionMode::Column: {
        const auto [first, last] = lineRange(selection);
        const auto [left, right] = blockColumns(lines, selection, model_.TabWidth(), model_.Codec());
        // Every line of a block gets the same two columns, whatever its own length.
        return line < first || line > last ? ColumnSpan {} : ColumnSpan { left, right };
    }
    }
    return {};
}
