// The clipboard and drag-and-drop operations of EditorModel.

#include "EditorModel.h"

#include "TextConversion.h"
#include "TextEdit.h"

// Puts the selected text on a clipboard, takes text back from one and carries out drops, with the
// work done inside perform. Text goes to a clipboard as UTF-8 and is put into the document's
// encoding on the way back, along with a flag that tells a column block from running text. Where
// the text is to change, a step is begun before the first deletion or insertion, so that both undo
// together.
void EditorModel::CopySelected()
{
    perform([&] { copySelection(); }, kNoMemoryToCopy);
}

void EditorModel::CutSelected()
{
    perform([&] {
        history_.CloseTyping();
        if (readOnly_ || !SelectionPresent())
            return;
        // The copy has to come first, as deleteSelection takes away the text it reads.
        copySelection();
        beginStep();
        deleteSelection();
    },
        kNoMemoryToCut);
}

void EditorModel::copySelection()
{
    history_.CloseTyping();
    if (SelectionPresent())
        clipboard_->SetText(toUtf8(SelectedText(), Codec()), selection_.mode == SelectionMode::Column);
}

void EditorModel::PasteText()
{
    PasteFrom(*clipboard_);
}

void EditorModel::PasteFrom(Clipboard& source)
{
    std::optional<char32_t> refused;
    perform([&] {
        if (readOnly_)
            return;
        const ClipboardText content = source.Read();
        const EncodedText encoded = fromUtf8(content.text, Codec());
        // An unwritable character ends the paste before beginStep and deleteSelection, so the
        // selected text is still there. The callback waits until perform has returned.
        if (encoded.unwritable) {
            refused = encoded.unwritable;
            return;
        }
        const std::string text = normalizeBreaks(encoded.bytes);
        beginStep();
        deleteSelection();
        if (content.columnBlock)
            insertColumnBlock(text);
        else
            insertText(text);
    },
        kNoMemoryToPaste);
    if (refused && OnPasteRefused)
        OnPasteRefused(*refused);
}

bool EditorModel::DropSelection(TextPos target, bool copy)
{
    bool done = false;
    perform([&] {
        if (readOnly_ || !(options_ & eoDragDropEditing) || !SelectionPresent())
            return;
        target = clamp(target);
        if (selection_.mode == SelectionMode::Line)
            target.byte = 0;
        const Selection dragged = selection_;
        const auto [from, to] = removalRange();
        const std::string text = SelectedText();
        beginStep();
        if (copy || selection_.mode == SelectionMode::Column) {
            moveCaretTo(target, false);
            selection_.mode == SelectionMode::Column ? insertColumnBlock(text) : insertText(text);
            selection_.anchor = dragged.mode == SelectionMode::Line ? selection_.caret : target;
            done = true;
            return;
        }
        const auto [first, last] = lineRange(selection_);
        // Both ends count as inside: with bytes 2 to 5 of a line selected, a drop at 5 moves
        // nothing and answers false.
        const bool inside = selection_.mode == SelectionMode::Line ? target.line >= first && target.line <= last : target >= from && target <= to;
        if (inside)
            return;
        moveSelectedText(target);
        if (selection_.mode == SelectionMode::Line)
            moveCaretTo(selection_.anchor, false); // to the moved lines' start, not reselected
        else
            moveCaretTo(selection_.caret, true);
        done = true;
    },
        kNoMemoryToMove);
    return done;
}
