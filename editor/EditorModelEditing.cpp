// The editing primitives of EditorModel: every change of the text, its record
// in the open undo step, and undo and redo.

#include "EditorModel.h"

#include "TextEdit.h"

#include <algorithm>
#include <stdexcept>

LineBreak EditorModel::apply(TextPos from, TextPos to, std::string_view text, std::optional<LineBreak> lastBreak)
{
    for (TextObserver* observer : observers_)
        observer->Replacing(from, to);
    const LineBreak given = replaceText(lines_, from, to, text, lastBreak);
    ++textRevision_;
    bookmarks_.Replaced(from, to, breakCount(text));
    for (TextObserver* observer : observers_)
        observer->Replaced(from, to, text, given);
    return given;
}

void EditorModel::beginStep(bool typing)
{
    if (step_)
        return;
    history_.CloseTyping();
    step_ = UndoStep { {}, selection_, selection_, typing };
}

void EditorModel::redoChange(const TextChange& c)
{
    apply(c.from, endOf(c.from, c.removed), c.inserted, c.insertedEnd);
}

void EditorModel::undoChange(const TextChange& c)
{
    apply(c.from, endOf(c.from, c.inserted), c.removed, c.removedEnd);
}

TextPos EditorModel::change(TextPos from, TextPos to, std::string_view text)
{
    if (from == to && text.empty())
        return from;
    // Recorded with the lines' own breaks, so that undo and redo give them back;
    // recorded first, so that a change that is made is never missing from its step.
    step_->changes.push_back({ from, bytesBetween(lines_, from, to), withBreaks(text, lineBreak_), lines_.BreakAfter(to.line) });
    try {
        TextChange& made = step_->changes.back();
        made.insertedEnd = apply(from, to, made.inserted, made.removedEnd);
    } catch (...) {
        step_->changes.pop_back();
        throw;
    }
    return endOf(from, text);
}

void EditorModel::endStep()
{
    if (!step_)
        return;
    if (!step_->changes.empty()) {
        step_->after = selection_;
        history_.Record(std::move(*step_));
        dirty_ = true;
        changed_ = true;
    }
    step_.reset();
}

void EditorModel::undoStep(bool redo)
{
    if (readOnly_)
        return;
    history_.CloseTyping(); // even with nothing to undo: typing after it starts a new step
    const UndoStep* step = redo ? history_.NextRedo() : history_.NextUndo();
    if (!step)
        return;
    const Selection selection = redo ? step->after : step->before;
    const std::vector<TextChange>& changes = step->changes;
    std::size_t done = 0; // changes applied, in the order of the undo or redo
    const auto at = [&](std::size_t i) -> const TextChange& { return changes[redo ? i : changes.size() - 1 - i]; };
    try {
        for (; done < changes.size(); ++done)
            redo ? redoChange(at(done)) : undoChange(at(done));
        redo ? history_.Redone() : history_.Undone();
    } catch (...) {
        while (done > 0) {
            --done;
            redo ? undoChange(at(done)) : redoChange(at(done));
        }
        throw;
    }
    selection_ = selection;
    desiredColumn_.reset();
    view_.CaretPutOn(selection_.caret.line);
    dirty_ = true;
    changed_ = true;
}

TextPos EditorModel::clamp(TextPos pos) const
{
    pos.line = std::clamp(pos.line, 0, lines_.Count() - 1);
    pos.byte = std::max(pos.byte, 0);
    return options_ & eoScrollPastEol ? pos : clampToLine(lines_, pos);
}

TextPos EditorModel::padTo(TextPos pos)
{
    // Every caller puts something at `pos`: refused before the padding is made.
    if (pos.byte >= kMaxLineBytes)
        throw std::length_error("line longer than kMaxLineBytes");
    const int size = static_cast<int>(lines_.Line(pos.line).size());
    if (pos.byte > size)
        change({ pos.line, size }, { pos.line, size }, std::string(static_cast<std::size_t>(pos.byte - size), ' '));
    return pos;
}

void EditorModel::moveCaretTo(TextPos pos, bool selecting)
{
    history_.CloseTyping();
    selection_.caret = pos;
    if (!selecting)
        selection_.anchor = pos;
    desiredColumn_.reset();
    view_.CaretPutOn(pos.line);
}

// After every operation. The marks of the text before it go first: a line may
// have come back at an address it had, with other bytes.
void EditorModel::followCaret()
{
    columns_.Clear();
    if (view_.CaretPut())
        view_.Follow(ColumnAt(selection_.caret));
}

// Needs an open step. Leaves the caret where the selection began, no selection.
void EditorModel::deleteSelection()
{
    if (!SelectionPresent())
        return;
    TextPos caret;
    switch (selection_.mode) {
    case SelectionMode::Normal: {
        const auto [from, to] = streamRange(lines_, selection_);
        change(from, to, "");
        caret = from;
        break;
    }
    case SelectionMode::Column: {
        const Block block = columnBlock(lines_, selection_, tabWidth_, Codec());
        for (const BlockPiece& piece : block.pieces)
            if (piece.from < piece.to)
                change({ piece.line, piece.from }, { piece.line, piece.to }, "");
        caret = clamp({ selection_.caret.line, ByteAtColumn(selection_.caret.line, block.left) });
        break;
    }
    case SelectionMode::Line: {
        const auto [from, to] = removalRange();
        change(from, to, "");
        caret = { std::min(lineRange(selection_).first, lines_.Count() - 1), 0 };
        break;
    }
    }
    moveCaretTo(caret, false);
}

// Needs an open step. Inserts at the caret, filling a gap beyond the line's end.
void EditorModel::insertText(std::string_view text)
{
    if (text.empty())
        return;
    const TextPos at = padTo(selection_.caret);
    moveCaretTo(change(at, at, text), false);
}

// Needs an open step. Each line of the block goes into the next line of the
// text at the caret's column; lines are added at the end as needed.
void EditorModel::insertColumnBlock(std::string_view text)
{
    const TextPos start = selection_.caret;
    const Column column = ColumnAt(start);
    TextPos end = start;
    int line = start.line;
    for (std::size_t from = 0; from <= text.size(); ++line) {
        const std::size_t next = std::min(text.find('\n', from), text.size());
        const std::string_view piece = text.substr(from, next - from);
        if (line == lines_.Count()) {
            const TextPos last { line - 1, static_cast<int>(lines_.Line(line - 1).size()) };
            change(last, last, "\n");
        }
        TextPos at { line, ByteAtColumn(line, column) };
        if (piece.empty())
            at = clampToLine(lines_, at);
        else
            padTo(at);
        end = change(at, at, piece);
        from = next + 1;
    }
    moveCaretTo(clamp(end), false);
}

// What deleting a stream or whole lines removes; for lines at the text's end,
// the line break before them goes instead of the one after.
std::pair<TextPos, TextPos> EditorModel::removalRange() const
{
    if (selection_.mode != SelectionMode::Line)
        return streamRange(lines_, selection_);
    const auto [first, last] = lineRange(selection_);
    const auto end = [&](int line) { return TextPos { line, static_cast<int>(lines_.Line(line).size()) }; };
    if (last + 1 < lines_.Count())
        return { { first, 0 }, { last + 1, 0 } };
    return first > 0 ? std::pair { end(first - 1), end(last) } : std::pair { TextPos { 0, 0 }, end(last) };
}

// Needs an open step; stream and line selections only, target outside them.
void EditorModel::moveSelectedText(TextPos target)
{
    const std::string text = normalizeBreaks(SelectedText());
    const auto [from, to] = removalRange();
    if (target <= from) {
        change(from, to, "");
        const TextPos at = padTo(target);
        selection_.anchor = at;
        selection_.caret = change(at, at, text);
        return;
    }
    // Insert first, so the removal before it leaves the place alone; then map back.
    const TextPos at = padTo(target);
    const TextPos end = change(at, at, text);
    change(from, to, "");
    const auto mapped = [cutFrom = from, cutTo = to](TextPos p) {
        return p.line == cutTo.line ? TextPos { cutFrom.line, cutFrom.byte + p.byte - cutTo.byte } : TextPos { p.line - (cutTo.line - cutFrom.line), p.byte };
    };
    selection_.anchor = mapped(at);
    selection_.caret = mapped(end);
}
