// The editor commands of EditorModel: caret moves and the editing commands.

#include "EditorModel.h"

#include "BracketMatch.h"
#include "TextEdit.h"
#include "WordMotion.h"

#include <algorithm>

namespace {

using enum TEditorCommand;

// Turns editor commands and typed characters into caret moves and text changes. ExecuteCommand
// offers a command to runMove, which hands on what it does not know to runViewMove, then to
// runEdit, and tries the bookmark ranges last; an answer of true means the command was dealt with
// and ends the search. Moves place the caret through moveCaretTo, while edits go through change,
// inside a step that has to be begun first. The helpers share the selection, the view's top line
// and the column that vertical moves aim for.
bool isBlank(char c) { return c == ' ' || c == '\t'; }

int lineSize(const LineBuffer& lines, int line) { return static_cast<int>(lines.Line(line).size()); }

// Where the text that typing `typed` over byte `at` overwrites ends: one whole
// character, with its marks, for each character typed.
int overwritten(std::string_view line, int at, std::string_view typed, const TextCodec& codec)
{
    // Both texts advance one caret stop a turn. Typing "ab" over "xyz" from byte 1 ends at 3; from
    // byte 2 it also ends at 3, because the line runs out and the rest is simply added.
    for (int i = 0; i < static_cast<int>(typed.size()) && at < static_cast<int>(line.size()); i = nextCaretStop(typed, i, codec))
        at = nextCaretStop(line, at, codec);
    return at;
}

} // namespace

TCharSet EditorModel::wordChars() const
{
    const TCustomHighlighter* highlighter = lines_.Highlighter();
    return highlighter ? highlighter->IdentChars() : plainWordChars();
}

void EditorModel::ExecuteCommand(TEditorCommand command, char32_t typed)
{
    perform([&] {
        if (command == ecChar) {
            TypeChar(typed);
            return;
        }
        if (runMove(command) || runEdit(command))
            return;
        // The bookmark number is the distance from the first command of its range, so the ten
        // commands of each range must stay consecutive and in order.
        if (command >= ecGotoMarker0 && command <= ecGotoMarker9)
            GotoBookmark(static_cast<int>(command) - static_cast<int>(ecGotoMarker0));
        else if (command >= ecSetMarker0 && command <= ecSetMarker9)
            SetBookmark(static_cast<int>(command) - static_cast<int>(ecSetMarker0));
    });
}

// The column aimed for is read before the move and stored again after it, so that a short line on
// the way does not lose it. From column 20, Up onto a line of 5 columns stops at its end, unless
// the caret may go past it, and the next Up aims for 20 again.
void EditorModel::moveVertically(int lines, bool selecting)
{
    const int line = std::clamp(selection_.caret.line + lines, 0, lines_.Count() - 1);
    const Column column = desiredColumn_ ? *desiredColumn_ : ColumnAt(selection_.caret);
    moveCaretTo(clamp({ line, ByteAtColumn(line, column) }), selecting);
    desiredColumn_ = column;
}

// Only the sign of delta counts: the caret goes one stop, or over the line break at either end of
// a line. With eoScrollPastEol a move to the right stays on the line and goes on past its end, up
// to kMaxLineBytes. On the last line without that option, clamp holds the caret at the end.
void EditorModel::moveHorizontally(int delta, bool selecting)
{
    TextPos pos = selection_.caret;
    const int size = lineSize(lines_, pos.line);
    const bool pastEnd = options_ & eoScrollPastEol;
    if (delta < 0 && pos.byte == 0 && pos.line > 0)
        pos = { pos.line - 1, lineSize(lines_, pos.line - 1) };
    else if (delta < 0)
        pos.byte = previousCaretStop(lines_.Line(pos.line), pos.byte, Codec());
    else if (pos.byte >= size && !pastEnd && pos.line + 1 < lines_.Count())
        pos = { pos.line + 1, 0 };
    else
        pos = clamp({ pos.line, pos.byte < kMaxLineBytes ? nextCaretStop(lines_.Line(pos.line), pos.byte, Codec()) : pos.byte });
    moveCaretTo(pos, selecting);
}

// The caret keeps its side of the bracket; a selection takes in both brackets.
void EditorModel::moveToPartner(bool selecting)
{
    const std::optional<BracketPair> pair = matchBracket(lines_, selection_.caret);
    if (!pair)
        return;
    const auto [bracket, partner] = *pair;
    if (selecting) {
        // In "(ab)" the selection runs from 0 to 4 when the bracket at 0 is matched, and from 4 to
        // 0 when the one at 3 is, so the caret ends at the partner's outer side.
        const bool opening = bracket < partner;
        moveCaretTo({ bracket.line, bracket.byte + (opening ? 0 : 1) }, false);
        moveCaretTo({ partner.line, partner.byte + (opening ? 1 : 0) }, true);
        return;
    }
    // Comparing bytes alone is enough only while the matched bracket is on the caret's line. With
    // the caret at 1 in "(ab)", just past the opening bracket, it goes to 4, just past the closing
    // one.
    const bool caretAfter = bracket.byte < selection_.caret.byte;
    moveCaretTo({ partner.line, partner.byte + (caretAfter ? 1 : 0) }, false);
}

bool EditorModel::runMove(TEditorCommand command)
{
    const TextPos caret = selection_.caret;
    const int last = lines_.Count() - 1;
    // clang-format off
    switch (command) {
    case ecUp: case ecSelUp: moveVertically(-1, command == ecSelUp); return true;
    case ecDown: case ecSelDown: moveVertically(1, command == ecSelDown); return true;
    case ecLeft: case ecSelLeft: moveHorizontally(-1, command == ecSelLeft); return true;
    case ecRight: case ecSelRight: moveHorizontally(1, command == ecSelRight); return true;
    case ecWordLeft: case ecSelWordLeft:
        moveCaretTo(wordLeft(lines_, caret, wordChars(), Codec()), command == ecSelWordLeft);
        return true;
    case ecWordRight: case ecSelWordRight:
        moveCaretTo(clamp(wordRight(lines_, caret, wordChars(), Codec())), command == ecSelWordRight);
        return true;
    case ecLineStart: case ecSelLineStart:
        moveCaretTo({ caret.line, 0 }, command == ecSelLineStart);
        return true;
    case ecLineEnd: case ecSelLineEnd:
        moveCaretTo({ caret.line, lineSize(lines_, caret.line) }, command == ecSelLineEnd);
        return true;
    case ecMatchBracket: case ecSelMatchBracket: moveToPartner(command == ecSelMatchBracket); return true;
    case ecEditorTop: case ecSelEditorTop: moveCaretTo({ 0, 0 }, command == ecSelEditorTop); return true;
    case ecEditorBottom: case ecSelEditorBottom:
        moveCaretTo({ last, lineSize(lines_, last) }, command == ecSelEditorBottom);
        return true;
    default: return runViewMove(command);
    }
    // clang-format on
}

// The moves that go by the window's height or scroll it.
bool EditorModel::runViewMove(TEditorCommand command)
{
    const TextPos caret = selection_.caret;
    const int last = lines_.Count() - 1;
    // A reference, so assigning to top scrolls the view itself.
    int& top = view_.topLine;
    const int window = view_.linesInWindow;
    // clang-format off
    switch (command) {
    case ecPageUp: case ecSelPageUp:
        top = std::max(top - window, 0);
        moveVertically(-window, command == ecSelPageUp);
        return true;
    case ecPageDown: case ecSelPageDown:
        top = std::clamp(top + window, 0, last);
        moveVertically(window, command == ecSelPageDown);
        return true;
    case ecPageTop: case ecSelPageTop:
        moveVertically(top - caret.line, command == ecSelPageTop);
        return true;
    case ecPageBottom: case ecSelPageBottom:
        // A text shorter than the window has no line on the bottom row, so the last line stands
        // in: with 5 lines and a window of 20, min(19, 4) gives 4.
        moveVertically(std::min(top + window - 1, last) - caret.line, command == ecSelPageBottom);
        return true;
    case ecScrollUp: case ecScrollDown: {
        history_.CloseTyping();
        top = std::clamp(top + (command == ecScrollUp ? -1 : 1), 0, last);
        // The caret stays in view: it is pushed along by the edge it would leave.
        const int line = std::clamp(caret.line, top, std::min(top + window - 1, last));
        if (line != caret.line)
            moveVertically(line - caret.line, false);
        return true;
    }
    // clang-format on
    default: return false;
    }
}

bool EditorModel::runEdit(TEditorCommand command)
{
    switch (command) {
    case ecToggleMode: SetInsertMode(!insertMode_); return true;
    case ecCopy: CopySelected(); return true;
    case ecCut: CutSelected(); return true;
    case ecPaste: PasteText(); return true;
    case ecUndo: UndoOne(); return true;
    case ecRedo: RedoOne(); return true;
    case ecSelectAll: SelectWhole(); return true;
    case ecNormalSelect: SetSelectionMode(SelectionMode::Normal); return true;
    case ecColumnSelect: SetSelectionMode(SelectionMode::Column); return true;
    case ecLineSelect: SetSelectionMode(SelectionMode::Line); return true;
    default: break;
    }
    // In a read-only text the editing commands count as dealt with, though nothing is done, while
    // others still get through to the bookmarks. The test needs every command of the switch below
    // to lie between ecDeleteChar and ecBlockUnindent. The commands above it have been handled
    // already.
    if (readOnly_)
        return command >= ecDeleteChar && command <= ecBlockUnindent;
    // clang-format off
    switch (command) {
    // Each case begins its step before calling a helper, since the helpers do not begin one
    // themselves; perform closes it.
    case ecDeleteChar: beginStep(); deleteCharAfter(); return true;
    case ecDeleteLastChar: beginStep(); deleteCharBefore(); return true;
    case ecDeleteLastWord: beginStep(); deleteTo(wordLeft(lines_, selection_.caret, wordChars(), Codec())); return true;
    case ecDeleteWord: beginStep(); deleteTo(wordRight(lines_, selection_.caret, wordChars(), Codec())); return true;
    case ecDeleteLine: beginStep(); deleteLine(); return true;
    case ecDeleteEOL: beginStep(); deleteTo({ selection_.caret.line, lineSize(lines_, selection_.caret.line) }); return true;
    case ecLineBreak: beginStep(); lineBreak(true); return true;
    case ecInsertLine: beginStep(); lineBreak(false); return true;
    case ecBlockIndent: beginStep(); blockIndent(true); return true;
    case ecBlockUnindent: beginStep(); blockIndent(false); return true;
    default: return false;
    }
    // clang-format on
}

void EditorModel::deleteCharAfter()
{
    if (SelectionPresent())
        return deleteSelection();
    const TextPos caret = selection_.caret;
    if (caret.byte < lineSize(lines_, caret.line))
        return deleteTo({ caret.line, nextCaretStop(lines_.Line(caret.line), caret.byte, Codec()) }); // with its marks
    if (caret.line + 1 < lines_.Count()) {
        change(padTo(caret), { caret.line + 1, 0 }, ""); // the next line joins at the caret
        moveCaretTo(caret, false);
    }
}

void EditorModel::deleteCharBefore()
{
    if (SelectionPresent())
        return deleteSelection();
    const TextPos caret = selection_.caret;
    // Past the line's end there is no text to delete, so the caret only steps back: from byte 7 to
    // 6 on a line of 4 bytes.
    if (caret.byte > lineSize(lines_, caret.line))
        return moveCaretTo({ caret.line, caret.byte - 1 }, false);
    if (caret.byte > 0) // the last code point only: a mark typed by mistake goes alone
        return deleteTo({ caret.line, static_cast<int>(Codec().PreviousStart(lines_.Line(caret.line), static_cast<std::size_t>(caret.byte))) });
    // Deleting from the end of the line above removes just the break between the two lines. At the
    // very start of the text nothing happens.
    if (caret.line > 0)
        deleteTo({ caret.line - 1, lineSize(lines_, caret.line - 1) });
}

// Deletes between the caret and `target`, or the selection when there is one;
// the caret ends at the earlier place.
void EditorModel::deleteTo(TextPos target)
{
    if (SelectionPresent())
        return deleteSelection();
    const TextPos caret = clampToLine(lines_, selection_.caret);
    target = clampToLine(lines_, target);
    // std::minmax returns references to its arguments, so both must be named objects that live as
    // long as from and to.
    const auto [from, to] = std::minmax(caret, target);
    if (from != to)
        change(from, to, "");
    // When the deletion runs forwards the caret's own place is kept rather than the clamped one: a
    // caret at byte 10 of a line of 4 bytes stays at 10 when there is nothing to delete up to the
    // line's end.
    moveCaretTo(from == caret ? selection_.caret : from, false);
}

void EditorModel::deleteLine()
{
    const int line = selection_.caret.line;
    const int last = lines_.Count() - 1;
    // A line goes together with the break after it. The last line has none to take, so the break
    // before it goes instead, and a single line is only emptied, as the text keeps at least one
    // line.
    if (line < last)
        change({ line, 0 }, { line + 1, 0 }, "");
    else if (line > 0)
        change({ line - 1, lineSize(lines_, line - 1) }, { line, lineSize(lines_, line) }, "");
    else
        change({ 0, 0 }, { 0, lineSize(lines_, 0) }, "");
    // After the last of 5 lines is deleted, the caret's index 4 is out of range and becomes 3.
    moveCaretTo({ std::min(line, lines_.Count() - 1), 0 }, false);
}

void EditorModel::lineBreak(bool moveCaret)
{
    deleteSelection();
    const TextPos caret = selection_.caret;
    const TextPos at = clampToLine(lines_, caret);
    std::string text = "\n";
    if (moveCaret && (options_ & eoAutoIndent)) {
        const std::string_view line = lines_.Line(at.line);
        std::size_t blanks = 0;
        // Only blanks before the caret are copied, as those after it move down with the rest of
        // the line. Breaking "    x" at byte 2 copies two blanks, and the new line again has four.
        while (blanks < static_cast<std::size_t>(at.byte) && isBlank(line[blanks]))
            ++blanks;
        text += line.substr(0, blanks);
    }
    const TextPos end = change(at, at, text);
    moveCaretTo(moveCaret ? end : caret, false);
}

std::string EditorModel::tabText() const
{
    if (!(options_ & eoTabsToSpaces))
        return "\t";
    const TextPos caret = selection_.caret;
    const Column column = ColumnAt(caret);
    // The next tab stop is always beyond the column, so at least one space comes out: with a width
    // of 4, column 5 aims for 8 and gets three spaces, and column 4 gets four.
    Column target = (column / tabWidth_ + 1) * tabWidth_;
    if ((options_ & eoSmartTabs) && caret.line > 0) {
        // The next start of a word in the line above, in display columns.
        const std::string_view above = lines_.Line(caret.line - 1);
        Column at = 0;
        for (std::size_t byte = 0; byte < above.size();) {
            const CharacterStep step = stepOver(above, byte, at, tabWidth_, Codec());
            const std::size_t next = byte + step.length;
            at = step.after;
            // A word counts only when a blank stands before it and it starts beyond the caret.
            // Under "int  value" a caret in column 3 aims for column 5 and gets two spaces. When
            // there is no such word the tab stop stands.
            if (at > column && next < above.size() && isBlank(above[byte]) && !isBlank(above[next])) {
                target = at;
                break;
            }
            byte = next;
        }
    }
    return std::string(static_cast<std::size_t>(target - column), ' ');
}

void EditorModel::TypeChar(char32_t c)
{
    perform([&] {
        // Line breaks are turned away because typeOne works within one line; ecLineBreak makes
        // them.
        if (readOnly_ || c == '\n' || c == '\r')
            return;
        if (const std::optional<std::string> bytes = Codec().Encode(c))
            typeOne(*bytes);
    },
        kNoMemoryToType);
}

void EditorModel::typeOne(std::string_view bytes)
{
    // A tab over several lines shifts them rather than replacing them.
    if (bytes == "\t" && selection_.anchor.line != selection_.caret.line) {
        beginStep();
        return blockIndent(true);
    }
    const UndoStep* run = SelectionPresent() ? nullptr : history_.OpenTyping();
    // The run goes on only while the selection is exactly as the last typed character left it; a
    // caret that has moved elsewhere starts a new undo step.
    if (run && run->after.caret.line == selection_.caret.line && run->after == selection_) {
        step_ = history_.TakeUndo(); // the run goes on: it is recorded again at the end
    } else {
        beginStep(true);
        deleteSelection();
    }
    // A tab's spaces reach the next stop from where the selection went.
    const std::string text = bytes == "\t" ? tabText() : std::string(bytes);
    const TextPos at = padTo(selection_.caret);
    const int size = lineSize(lines_, at.line);
    // Outside insert mode as many characters are replaced as are written, so a tab that became
    // three spaces overwrites three. At or past the line's end nothing is replaced.
    const TextPos to = !insertMode_ && at.byte < size ? TextPos { at.line, overwritten(lines_.Line(at.line), at.byte, text, Codec()) } : at;
    moveCaretTo(change(at, to, text), false);
}

void EditorModel::blockIndent(bool indent)
{
    const bool selected = SelectionPresent();
    int first = std::min(selection_.anchor.line, selection_.caret.line);
    int last = std::max(selection_.anchor.line, selection_.caret.line);
    // A stream ending at a line's start leaves that line alone.
    const TextPos end = std::max(selection_.anchor, selection_.caret);
    if (selected && selection_.mode == SelectionMode::Normal && end.byte == 0 && last > first)
        --last;
    const std::string unit = options_ & eoTabsToSpaces ? std::string(static_cast<std::size_t>(tabWidth_), ' ') : "\t";
    Selection after = selection_;
    for (int line = first; line <= last; ++line) {
        const std::string_view text = lines_.Line(line);
        int width = static_cast<int>(unit.size());
        if (indent) {
            change({ line, 0 }, { line, 0 }, unit);
        } else {
            // One leading tab is taken off, or else up to tabWidth_ spaces. With a width of 4, six
            // spaces lose four, two lose both, and a line that starts with text gives 0 and is
            // left alone.
            width = !text.empty() && text[0] == '\t' ? 1 : 0;
            while (width == 0 || (text[0] == ' ' && width < tabWidth_)) {
                if (width >= static_cast<int>(text.size()) || text[static_cast<std::size_t>(width)] != ' ')
                    break;
                ++width;
            }
            if (width > 0)
                change({ line, 0 }, { line, width }, "");
        }
        // The ends follow their text. When indenting, a selection's end at byte 0 stays there, so
        // that the new indent is selected too, while a lone caret moves on. When unindenting, an
        // end within the removed blanks stops at 0: byte 1 less a width of 4.
        for (TextPos* pos : { &after.anchor, &after.caret })
            if (pos->line == line && (indent ? pos->byte > 0 || !selected : true))
                pos->byte = indent ? pos->byte + width : std::max(pos->byte - width, 0);
    }
    const Selection kept = after;
    moveCaretTo(after.caret, true);
    // Puts back both ends and the mode as worked out above, whatever moveCaretTo made of them.
    selection_ = kept;
}
