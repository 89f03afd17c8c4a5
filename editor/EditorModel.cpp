/*
 * Keeps the text, selection, view, bookmarks and undo history in step by running changes through
 * perform(). Nested operations are counted in depth_, and only the outermost one puts caret and
 * anchor on a character, ends the undo step and fires the callbacks. An outermost operation given
 * an out-of-memory message takes a snapshot() first; when it throws, failed() sorts the error and
 * rollBack() restores the state. Adopting or clearing a whole text starts over with an empty
 * history, so it cannot be undone.
 */
#include "EditorModel.h"

#include "TextEdit.h"
#include "WordMotion.h"

#include <algorithm>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

constexpr const char* kLineTooLong = "A line cannot be longer than 2147483647 bytes: the text was not changed.";
static_assert(kMaxLineBytes == 2147483647, "kLineTooLong names the limit");

// Tells the observers that an operation is over, however it ends: after what a
// failure took back too.
struct Committing {
    // Null for a nested operation, which then tells nobody.
    const std::vector<TextObserver*>* observers;
    explicit Committing(const std::vector<TextObserver*>* to)
        : observers(to)
    {
    }
    Committing(const Committing&) = delete;
    Committing& operator=(const Committing&) = delete;
    ~Committing()
    {
        if (observers)
            for (TextObserver* observer : *observers)
                observer->Committed();
    }
};

} // namespace

EditorModel::EditorModel() = default;

EditorModel::~EditorModel()
{
    // The highlighter may live longer than the model and must not be left with a listener that is
    // gone.
    if (TCustomHighlighter* highlighter = lines_.Highlighter())
        highlighter->RemoveChangeListener(this);
}

void EditorModel::AddTextObserver(TextObserver& observer) { observers_.push_back(&observer); }

void EditorModel::RemoveTextObserver(TextObserver& observer) { std::erase(observers_, &observer); }

// Before a whole new text: all of the old one goes.
void EditorModel::tellReplacingWhole() noexcept
{
    const int last = lines_.Count() - 1;
    for (TextObserver* observer : observers_)
        observer->Replacing({}, { last, static_cast<int>(lines_.Line(last).size()) });
}

void EditorModel::tellReset() noexcept
{
    for (TextObserver* observer : observers_)
        observer->Reset();
}

// An operation may run inside another. The inner one takes no snapshot: its error travels out to
// the outermost operation, whose snapshot, if it took one, covers both.
void EditorModel::perform(ActionRef action, const char* outOfMemory)
{
    const Status before = status();
    // Declared before the work so that it is destroyed after it: the observers hear Committed once
    // the callbacks below have run, or once a failure has been rolled back.
    const Committing committing { depth_ == 0 ? &observers_ : nullptr };
    std::optional<Snapshot> saved;
    if (depth_ == 0 && outOfMemory)
        saved = snapshot();
    ++depth_;
    try {
        action();
        if (depth_ == 1) {
            // An edit may have cut a character around the caret or put a mark after it.
            selection_.caret = onCaretStop(selection_.caret);
            selection_.anchor = onCaretStop(selection_.anchor);
            followCaret(); // before the step is recorded: it may run out of memory too
            if (!holdStep_)
                endStep();
        }
    } catch (...) {
        // failed() never returns, it throws in every case, so depth_ must be lowered before it and
        // the callbacks below are skipped.
        --depth_;
        failed(saved, outOfMemory);
    }
    --depth_;
    if (depth_ > 0)
        return;
    if (OnUpdate)
        OnUpdate();
    // The flag is cleared before the call, so an operation started from within OnChange does not
    // report the same change again.
    if (std::exchange(changed_, false) && OnChange)
        OnChange();
    if (status() != before && OnStatusChange)
        OnStatusChange();
}

// Copies no text. It notes how many changes the open step, or else the typing run that may go on,
// holds already; rollBack() undoes those beyond that number.
EditorModel::Snapshot EditorModel::snapshot()
{
    const UndoStep* run = history_.OpenTyping();
    const UndoStep* open = step_ ? &*step_ : run;
    return { selection_, desiredColumn_, view_, insertMode_, dirty_, changed_, holdStep_, history_.TypingOpen(), bookmarks_,
        step_.has_value(), open ? open->changes.size() : 0, history_.UndoDepth() };
}

// Passes on the error of an operation that failed: one that ran out of memory
// or would make a line too long is taken back first and said in our words.
void EditorModel::failed(const std::optional<Snapshot>& saved, const char* outOfMemory)
{
    const auto takeBack = [&] {
        if (saved)
            rollBack(*saved);
    };
    try {
        // Rethrows the error that perform() is handling, to sort it by type. This works only when
        // called from within a catch block.
        throw;
    } catch (const std::bad_alloc&) {
        if (!outOfMemory)
            throw;
        takeBack();
        throw OutOfMemory(outOfMemory);
    } catch (const OutOfMemory&) {
        takeBack();
        throw;
    } catch (const Cancelled&) {
        takeBack();
        throw;
    } catch (const std::length_error&) {
        takeBack();
        throw std::length_error(kLineTooLong);
    }
}

// Takes back the changes the failed operation made, newest first. A typing run
// that went on was taken off the history: it is put back where it was.
void EditorModel::rollBack(const Snapshot& before)
{
    if (step_) {
        // A lower undo depth shows that the operation took the typing run off the history to
        // extend it. With a depth of 5 and a run of 3 changes before, and a depth of 4 and 4
        // changes now, one change is undone and the run of 3 is recorded again. A step that is new
        // altogether keeps none of its changes.
        const bool resumedRun = !before.stepOpen && history_.UndoDepth() < before.undoDepth;
        const std::size_t kept = before.stepOpen || resumedRun ? before.stepChanges : 0;
        while (step_->changes.size() > kept) {
            undoChange(step_->changes.back());
            step_->changes.pop_back();
        }
        if (resumedRun)
            history_.Record(std::move(*step_));
        if (!before.stepOpen)
            step_.reset();
    }
    selection_ = before.selection;
    desiredColumn_ = before.desiredColumn;
    view_ = before.view;
    columns_.Clear(); // they may have been measured on the text taken back
    insertMode_ = before.insertMode;
    dirty_ = before.dirty;
    changed_ = before.changed;
    holdStep_ = before.holdStep;
    history_.SetTypingOpen(before.typingOpen);
    bookmarks_ = before.bookmarks;
}

std::string EditorModel::Text() const
{
    return textBetween(lines_, { 0, 0 }, { lines_.Count() - 1, static_cast<int>(lines_.Line(lines_.Count() - 1).size()) });
}

void EditorModel::Adopt(std::unique_ptr<char[]> storage, LineIndex lines)
{
    adopt(std::move(storage), std::move(lines), [] {});
}

void EditorModel::AdoptText(LoadedText text)
{
    // Only the bytes and lines are moved out here; the other fields of text are still read by the
    // lambda. It runs inside the same operation, so the callbacks find the new text together with
    // its encoding.
    adopt(std::move(text.bytes), std::move(text.lines), [&] {
        lineBreak_ = text.lineBreak;
        encoding_ = text.encoding;
        byteOrderMark_ = text.byteOrderMark;
        diskIdentity_ = text.identity;
    });
}

void EditorModel::adopt(std::unique_ptr<char[]> storage, LineIndex lines, ActionRef takeOver)
{
    // Must come while the old lines are still there, as their count and last length are reported.
    tellReplacingWhole();
    perform(
        [&] {
            lines_.Adopt(std::move(storage), std::move(lines));
            takeOver();
            startOver();
        },
        nullptr);
    tellReset();
}

// A new text: no history, no bookmarks, the caret at 1:1 and the view at the start.
void EditorModel::startOver()
{
    ++textRevision_;
    history_.Clear();
    bookmarks_.Clear();
    selection_ = { {}, {}, selection_.mode };
    desiredColumn_.reset();
    view_.topLine = 0;
    view_.leftColumn = 0;
}

// A valid sequence cannot start inside another one, so the character that
// holds a byte starts at most three bytes before it; a character that joins
// the one before it goes with that one.
TextPos EditorModel::onCaretStop(TextPos pos) const
{
    const std::string_view line = lines_.Line(pos.line);
    const auto byte = static_cast<std::size_t>(pos.byte);
    // A place at or past the line's end has no character to cut, and an ASCII byte is never inside
    // a longer sequence.
    if (Codec().OneCellPerByte() || byte >= line.size() || static_cast<unsigned char>(line[byte]) < 0x80)
        return pos;
    // Skips continuation bytes back to the nearest byte that can start a character, and checks
    // that its sequence reaches the place. For a three-byte character at bytes 4 to 6 and a place
    // at 6, byte 5 is skipped and byte 4 has length 3 > 2, so the stop before byte 5 is taken.
    for (std::size_t back = 1; back <= 3 && back <= byte; ++back) {
        const std::size_t start = byte - back;
        if ((static_cast<unsigned char>(line[start]) & 0xC0) == 0x80)
            continue;
        if (static_cast<std::size_t>(Codec().Decode(line, start).length) > back)
            return { pos.line, previousCaretStop(line, static_cast<int>(start) + 1, Codec()) };
        break;
    }
    return { pos.line, previousCaretStop(line, nextCaretStop(line, pos.byte, Codec()), Codec()) };
}

void EditorModel::SetEncoding(Encoding encoding)
{
    perform([&] {
        encoding_ = encoding;
        selection_.anchor = onCaretStop(selection_.anchor);
        selection_.caret = onCaretStop(selection_.caret);
        desiredColumn_.reset();
        columns_.Clear(); // the columns of the old reading
    });
}

void EditorModel::SetText(std::string_view text)
{
    const std::string normal = normalizeBreaks(text);
    // Each break turns into the terminator of its line, and the last line needs one more byte.
    // "ab\ncd" has 5 bytes and takes 6, with lines at 0 and 3; an empty text still gives one empty
    // line.
    std::unique_ptr<char[]> storage(new char[normal.size() + 1]);
    LineIndex spans(storage.get(), normal.size() + 1);
    std::uint64_t start = 0;
    for (std::size_t i = 0; i <= normal.size(); ++i) {
        if (i == normal.size() || normal[i] == '\n') {
            storage[i] = '\0';
            spans.push_back({ storage.get() + start, static_cast<std::uint32_t>(i - start), lineBreak_ });
            start = i + 1;
        } else {
            storage[i] = normal[i];
        }
    }
    // The spans point into the storage, and stay valid because moving the unique_ptr does not move
    // the bytes.
    Adopt(std::move(storage), std::move(spans));
}

void EditorModel::ClearWhole()
{
    tellReplacingWhole();
    perform([&] {
        lines_.Clear();
        startOver();
        changed_ = true; // the widget refreshes, though nothing was recorded
    });
    tellReset();
}

void EditorModel::SetOptions(unsigned options)
{
    perform([&] {
        options_ = options;
        selection_.anchor = clamp(selection_.anchor);
        selection_.caret = clamp(selection_.caret);
    });
}

void EditorModel::SetTabWidth(int width) { tabWidth_ = std::clamp(width, 1, 64); }

void EditorModel::SetLinesInWindow(int lines) { view_.linesInWindow = std::max(lines, 1); }

void EditorModel::SetColumnsInWindow(Column columns) { view_.columnsInWindow = std::max<Column>(columns, 1); }

void EditorModel::SetTopLine(int line) { ScrollTo(line, view_.leftColumn); }

void EditorModel::ScrollTo(int topLine, Column leftColumn)
{
    perform([&] {
        // The last line may be scrolled to the top: with 100 lines, topLine stays within 0 to 99.
        view_.topLine = std::clamp(topLine, 0, lines_.Count() - 1);
        view_.leftColumn = std::max<Column>(leftColumn, 0);
    });
}

void EditorModel::SetHighLighter(TCustomHighlighter* highlighter)
{
    // Setting the same highlighter again must not register the model twice, and fires no callback.
    if (highlighter == lines_.Highlighter())
        return;
    if (TCustomHighlighter* old = lines_.Highlighter())
        old->RemoveChangeListener(this);
    if (highlighter)
        highlighter->AddChangeListener(this);
    lines_.SetHighlighter(highlighter);
    if (OnHighlighterChanged)
        OnHighlighterChanged();
}

bool EditorModel::HighlighterHasBold() const
{
    const TCustomHighlighter* highlighter = lines_.Highlighter();
    if (!highlighter)
        return false;
    for (int i = 0; i < highlighter->AttributeCount(); ++i)
        if (highlighter->AttributeAt(i)->Style().Contains(fsBold))
            return true;
    return false;
}

void EditorModel::HighlighterChanged(TCustomHighlighter&)
{
    if (OnHighlighterChanged)
        OnHighlighterChanged();
}

void EditorModel::HighlighterDestroyed(TCustomHighlighter& sender)
{
    // The sender is half destroyed: forget it without calling it.
    if (&sender != lines_.Highlighter())
        return;
    lines_.SetHighlighter(nullptr);
    if (OnHighlighterChanged)
        OnHighlighterChanged();
}

Column EditorModel::CaretColumn() const { return ColumnAt(selection_.caret) + 1; }

void EditorModel::SetCaret(TextPos pos)
{
    perform([&] { moveCaretTo(onCaretStop(clamp(pos)), false); });
}

void EditorModel::Select(TextPos anchor, TextPos caret)
{
    // The anchor is set last, so that it stands whatever moveCaretTo() did to the selection.
    perform([&] {
        moveCaretTo(onCaretStop(clamp(caret)), false);
        selection_.anchor = onCaretStop(clamp(anchor));
    });
}

void EditorModel::SelectWordAt(TextPos pos)
{
    perform([&] {
        pos = clampToLine(lines_, clamp(pos));
        const auto [first, last] = wordAround(lines_.Line(pos.line), pos.byte, wordChars(), Codec());
        selection_.mode = SelectionMode::Normal;
        moveCaretTo({ pos.line, last }, false);
        selection_.anchor = { pos.line, first };
    });
}

void EditorModel::SetSelectionMode(SelectionMode mode)
{
    perform([&] {
        // Typing after the switch starts a new undo step instead of joining the run before it.
        history_.CloseTyping();
        selection_.mode = mode;
    });
}

void EditorModel::SetInsertMode(bool value)
{
    perform([&] {
        history_.CloseTyping();
        insertMode_ = value;
    });
}

bool EditorModel::SelectionPresent() const { return selectionPresent(lines_, selection_, tabWidth_, Codec()); }

std::string EditorModel::SelectedText() const { return selectedText(lines_, selection_, tabWidth_, Codec()); }

void EditorModel::UndoOne()
{
    // The message makes perform() take a snapshot, so an undo that runs out of memory halfway is
    // taken back whole.
    perform([&] { undoStep(false); }, kNoMemoryToUndo);
}

void EditorModel::RedoOne()
{
    perform([&] { undoStep(true); }, kNoMemoryToRedo);
}

void EditorModel::SelectWhole()
{
    perform([&] {
        const int last = lines_.Count() - 1;
        selection_.mode = SelectionMode::Normal;
        moveCaretTo({ last, static_cast<int>(lines_.Line(last).size()) }, false);
        selection_.anchor = { 0, 0 };
    });
}

void EditorModel::SetBookmark(int number)
{
    perform([&] {
        history_.CloseTyping();
        bookmarks_.Toggle(number, selection_.caret);
    });
}

void EditorModel::GotoBookmark(int number)
{
    perform([&] {
        // Edits shift a bookmark's line but leave its byte alone, so the place may lie beyond a
        // line that has become shorter.
        if (const auto mark = bookmarks_.At(number))
            moveCaretTo(clamp(*mark), false);
    });
}

std::optional<int> EditorModel::BookmarkLine(int number) const
{
    const auto mark = bookmarks_.At(number);
    return mark ? std::optional<int>(mark->line) : std::nullopt;
}

// Until EndStep(), perform() sees holdStep_ and leaves the step open, so the edits in between are
// undone together.
void EditorModel::BeginStep()
{
    history_.CloseTyping();
    holdStep_ = true;
}

TextPos EditorModel::ReplaceRange(TextPos from, TextPos to, std::string_view text)
{
    // Stays at the start of the text when the model is read-only and nothing is replaced.
    TextPos end;
    perform([&] {
        if (readOnly_)
            return;
        beginStep();
        from = clampToLine(lines_, clamp(from));
        to = clampToLine(lines_, clamp(to));
        if (to < from)
            std::swap(from, to);
        end = change(from, to, normalizeBreaks(text));
        // The selection moves with its bytes: the step records it, and a line it
        // stood on may be gone.
        selection_.anchor = movedPlace(selection_.anchor, from, to, end);
        selection_.caret = movedPlace(selection_.caret, from, to, end);
        desiredColumn_.reset();
        // The text may have lost lines: with topLine 80 and 40 lines left, the view moves to 39.
        view_.topLine = std::min(view_.topLine, lines_.Count() - 1);
    },
        kNoMemoryToReplace);
    return end;
}

void EditorModel::EndStep()
{
    // Cleared first, because the empty operation below is there for what perform() does at its
    // end: with the flag off it closes the held step and fires the callbacks.
    holdStep_ = false;
    perform([] {});
}
