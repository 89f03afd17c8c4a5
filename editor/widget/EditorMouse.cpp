// Mouse handling of TCustomEditor: click, drag to select, shift-click,
// double-click for a word, dragging the selection to move or copy it, and a
// middle click pasting X11's selection.

#include "CustomEditor.h"

#include "Commands.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>

namespace {

// Turns mouse events into caret, selection and drop changes in the model. A left press sets drag_,
// moves act on it and the release ends it; a press inside the selection stays Pending until the
// mouse has gone far enough to be a drag. While the mouse is outside the viewport, a timer scrolls
// and applies the last mouse position again.
constexpr int kAutoScrollMs = 50;

} // namespace

// The end column is outside, but a selected line break counts as a cell: on a line ending at
// column 10 whose selection runs on to the next, the span ends at 11, so a press at column 10 is
// inside.
bool TCustomEditor::insideSelection(TextPos pos) const
{
    const ColumnSpan span = selectedColumns(pos.line);
    const Column column = model_.ColumnAt(pos);
    return column >= span.from && column < span.to;
}

void TCustomEditor::mousePressEvent(QMouseEvent* event)
{
    const TextPos pos = PosAt(event->position().toPoint());
    // The caret moves first, so that the paste lands under the mouse and not at the old caret.
    if (event->button() == Qt::MiddleButton && selectionClipboard_ && !model_.ReadOnly()) {
        model_.SetCaret(pos);
        runGuarded([&] { model_.PasteFrom(*selectionClipboard_); });
        return;
    }
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    pressPoint_ = event->position().toPoint();
    if (event->modifiers() & Qt::ShiftModifier) {
        drag_ = Drag::Selecting;
        model_.Select(model_.Anchor(), pos);
    } else if ((model_.Options() & eoDragDropEditing) && !model_.ReadOnly() && insideSelection(pos)) {
        // The selection is left alone for now: only the next move or the release tells a drag from
        // a click.
        drag_ = Drag::Pending;
    } else {
        drag_ = Drag::Selecting;
        model_.SetCaret(pos);
    }
}

void TCustomEditor::mouseMoveEvent(QMouseEvent* event)
{
    lastMouse_ = event->position().toPoint();
    switch (drag_) {
    case Drag::None:
        return;
    case Drag::Pending:
        // With a drag distance of 10, a move of 6 right and 3 down adds up to 9 and is still a
        // click.
        if ((lastMouse_ - pressPoint_).manhattanLength() < QApplication::startDragDistance())
            return;
        drag_ = Drag::Moving;
        viewport()->setCursor(Qt::DragMoveCursor);
        [[fallthrough]];
    case Drag::Moving:
        dropPos_ = PosAt(lastMouse_);
        viewport()->update();
        break;
    case Drag::Selecting:
        model_.Select(model_.Anchor(), PosAt(lastMouse_));
        break;
    }
    // A running timer is not started again, as that would put off its next step with every move.
    if (viewport()->rect().contains(lastMouse_))
        autoScroll_.stop();
    else if (!autoScroll_.isActive())
        autoScroll_.start(kAutoScrollMs, this);
}

// While the mouse is held outside the text, the view follows it.
void TCustomEditor::autoScrollStep()
{
    const QRect area = viewport()->rect();
    if (lastMouse_.y() < area.top())
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    else if (lastMouse_.y() > area.bottom())
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    if (lastMouse_.x() < gutterWidth())
        horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    else if (lastMouse_.x() > area.right())
        horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    // The scroll has put other text under a still mouse, so the position is worked out anew.
    if (drag_ == Drag::Selecting)
        model_.Select(model_.Anchor(), PosAt(lastMouse_));
    else if (drag_ == Drag::Moving)
        dropPos_ = PosAt(lastMouse_);
}

void TCustomEditor::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mouseReleaseEvent(event);
        return;
    }
    autoScroll_.stop();
    const Drag drag = std::exchange(drag_, Drag::None);
    const TextPos pos = PosAt(event->position().toPoint());
    if (drag == Drag::Moving) {
        // Cleared before the drop, so that a repaint shows the caret again and not the drop bar.
        dropPos_.reset();
        viewport()->setCursor(Qt::IBeamCursor);
        bool dropped = false;
        // Ctrl is read at the release, so it may be pressed or let go during the drag.
        runGuarded([&] { dropped = model_.DropSelection(pos, event->modifiers() & Qt::ControlModifier); });
        if (!dropped)
            viewport()->update();
    } else if (drag == Drag::Pending) {
        // The press never became a drag, so the caret placement it held back is made now.
        model_.SetCaret(pos);
    } else if (drag == Drag::Selecting) {
        offerSelection();
    }
}

void TCustomEditor::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mouseDoubleClickEvent(event);
        return;
    }
    // With no drag under way, the moves and the release that follow leave the word selected.
    drag_ = Drag::None;
    model_.SelectWordAt(PosAt(event->position().toPoint()));
}
