// Random sequences of edits, selections in every mode, clipboard work, ranges
// replaced from outside, undo and redo, each checked against a plain vector of
// strings and their line breaks after every step; undoing everything gives back
// the file's bytes. In UTF-8, random moves and edits over wide, combining and
// invalid characters never leave the caret or the anchor inside a character.

#include "AtomicFile.h"
#include "EditorModel.h"
#include "TempFolder.h"
#include "TextConversion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Width of a tab stop in the reference. No step sets one on the model, so this must equal the
// width the model works with, or column selections and column pastes would disagree.
constexpr int kTab = 8;

// Counts the screen column of a byte by walking the line from its start. A tab jumps to the next
// multiple of 8 and each byte beyond the line's end counts as one column. In "a\tb" byte 2 is
// column 8, byte 3 column 9 and byte 5 column 11.
int col(const std::string& line, int byte)
{
    int c = 0;
    for (int i = 0; i < byte; ++i)
        c = i < static_cast<int>(line.size()) && line[static_cast<std::size_t>(i)] == '\t' ? (c / kTab + 1) * kTab : c + 1;
    return c;
}

// The inverse of col(). A column in the middle of a tab gives the tab's own byte, so in "a\tb"
// column 5 gives byte 1 and column 8 gives byte 2.
int byteAt(const std::string& line, int column)
{
    int at = 0;
    for (int b = 0; b < static_cast<int>(line.size()); ++b) {
        const int next = line[static_cast<std::size_t>(b)] == '\t' ? (at / kTab + 1) * kTab : at + 1;
        if (next > column)
            return b;
        at = next;
    }
    // Beyond the end each column is one byte: column 12 of "a\tb", which ends at column 9, gives
    // byte 6. Callers that cut text have to clamp this to the line's size.
    return static_cast<int>(line.size()) + column - at;
}

// Mixed breaks and none at the end; new lines take the first, CR LF.
const std::string kFile = "first line\r\n\tindented\n\r  two blanks";
constexpr LineBreak kNewBreak = LineBreak::CrLf;

// A full snapshot, as the undo and redo stacks hold it. What stands outside it, such as the
// clipboard, the insert mode and the dirty flag, is not brought back by undo.
struct State {
    std::vector<std::string> lines;
    // Has as many entries as lines, so each edit that adds or removes a line must change both. The
    // last entry is the break after the last line, None in the starting file.
    std::vector<LineBreak> breaks; // beside lines
    // The anchor stays where a selection began and may lie after the caret. Either byte can be
    // greater than its line's size while pastEol is on.
    TextPos anchor, caret;
    SelectionMode mode = SelectionMode::Normal;
};

// The plain reference: what every operation must do, written the simple way.
struct Reference {
    State s;
    bool pastEol = false;
    bool autoIndent = false;
    bool insert = true;
    // Rows are parted by '\n' whatever breaks the document has; clipColumn says whether paste()
    // lays them out as a rectangle or inserts them as running text.
    std::string clip;
    bool clipColumn = false;
    // Each step is the state before it and the state after it. Undo restores the first, redo the
    // second.
    std::vector<std::pair<State, State>> undo, redo;
    // True just after a typed character. The next typed one then joins the same undo step, unless
    // a selection is present.
    bool typingOpen = false;
    bool dirty = false;

    std::string& line(int i) { return s.lines[static_cast<std::size_t>(i)]; }
    int size(int i) { return static_cast<int>(line(i).size()); }
    int count() { return static_cast<int>(s.lines.size()); }
    // Needs a line that exists; only the byte is brought back to the line's end.
    TextPos clampLine(TextPos p) { return { p.line, std::min(p.byte, size(p.line)) }; }
    // Brings any position, negative or beyond the last line, to one where the caret may stand.
    // With pastEol the byte may stay beyond the line's end.
    TextPos clamp(TextPos p)
    {
        p.line = std::clamp(p.line, 0, count() - 1);
        p.byte = std::max(p.byte, 0);
        return pastEol ? p : clampLine(p);
    }
    void moveTo(TextPos p) { s.anchor = s.caret = p; }

    // Joins the lines with a single '\n', so a wrong kind of break does not show here and has to
    // be compared separately.
    std::string text()
    {
        std::string t;
        for (int i = 0; i < count(); ++i)
            t += (i ? "\n" : "") + line(i);
        return t;
    }
    // The sides of a column selection, each end measured in its own line. std::minmax returns
    // references to its arguments; the declared return type copies the values before those
    // temporaries are gone.
    std::pair<int, int> columns() { return std::minmax(col(line(s.anchor.line), s.anchor.byte), col(line(s.caret.line), s.caret.byte)); }
    std::pair<int, int> rows() { return std::minmax(s.anchor.line, s.caret.line); }
    // The ends in text order. Both are clamped first, so a place beyond a line's end counts as the
    // end itself.
    std::pair<TextPos, TextPos> stream() { return std::minmax(clampLine(s.anchor), clampLine(s.caret)); }

    // Each mode has its own idea of empty. Two places beyond the same line's end select nothing in
    // Normal mode, yet in Line mode they differ and select that line. A column selection needs
    // width, however many rows it spans.
    bool present()
    {
        if (s.mode == SelectionMode::Normal)
            return stream().first != stream().second;
        if (s.mode == SelectionMode::Column)
            return columns().first != columns().second;
        return s.anchor != s.caret;
    }
    std::string selected()
    {
        if (!present())
            return {};
        std::string all = text();
        if (s.mode == SelectionMode::Normal) {
            auto [a, b] = stream();
            // Flat offset into text(), with one byte for each break before the line.
            auto offset = [&](TextPos p) {
                std::size_t o = 0;
                for (int i = 0; i < p.line; ++i)
                    o += line(i).size() + 1;
                return o + static_cast<std::size_t>(p.byte);
            };
            return all.substr(offset(a), offset(b) - offset(a));
        }
        std::string t;
        auto [first, last] = rows();
        for (int i = first; i <= last; ++i) {
            if (s.mode == SelectionMode::Line) {
                // Every selected line brings its break along, even the document's last line, which
                // may have none of its own.
                t += line(i) + "\n";
                continue;
            }
            auto [l, r] = columns();
            // A row too short for the rectangle gives an empty piece but keeps its place. Columns
            // 2 to 5 over "abcdef" and "a" give "cde\n".
            const int from = std::min(byteAt(line(i), l), size(i));
            const int to = std::min(byteAt(line(i), r), size(i));
            t += (i > first ? "\n" : "") + line(i).substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
        }
        return t;
    }

    // Replaces by joining strings; returns the end of the inserted text. Each
    // inserted break is a new one; the last line keeps line b's break.
    TextPos replace(TextPos a, TextPos b, const std::string& ins)
    {
        // Needs a not after b, and both within their lines. Head and tail are copied out before
        // the lines they come from are erased.
        const std::string head = line(a.line).substr(0, static_cast<std::size_t>(a.byte));
        const std::string tail = line(b.line).substr(static_cast<std::size_t>(b.byte));
        std::vector<std::string> fresh { head };
        for (char c : ins) {
            if (c == '\n')
                fresh.emplace_back();
            else
                fresh.back() += c;
        }
        // Taken before the tail is joined on, since the end lies between the two. Putting "1\n22"
        // into the middle of "abcd" makes "ab1" and "22cd", with the end at byte 2 of the second
        // line.
        const TextPos end { a.line + static_cast<int>(fresh.size()) - 1, static_cast<int>(fresh.back().size()) };
        fresh.back() += tail;
        // One new break after each fresh line but the last, which keeps the break of line b.
        // Joining the file's first two lines therefore leaves the second one's LF and drops the
        // first one's CR LF.
        std::vector<LineBreak> freshBreaks(fresh.size() - 1, kNewBreak);
        freshBreaks.push_back(s.breaks[static_cast<std::size_t>(b.line)]);
        s.lines.erase(s.lines.begin() + a.line, s.lines.begin() + b.line + 1);
        s.lines.insert(s.lines.begin() + a.line, fresh.begin(), fresh.end());
        s.breaks.erase(s.breaks.begin() + a.line, s.breaks.begin() + b.line + 1);
        s.breaks.insert(s.breaks.begin() + a.line, freshBreaks.begin(), freshBreaks.end());
        return end;
    }
    // Removes lines first to last; when they are the last ones, the line before
    // them takes the last one's break (the break before them goes instead).
    void eraseLines(int first, int last)
    {
        // Read before the erase, which removes it.
        const LineBreak lastBreak = s.breaks[static_cast<std::size_t>(last)];
        s.lines.erase(s.lines.begin() + first, s.lines.begin() + last + 1);
        s.breaks.erase(s.breaks.begin() + first, s.breaks.begin() + last + 1);
        // A document never has fewer than one line, so removing them all leaves an empty one with
        // the old final break.
        if (s.lines.empty()) {
            s.lines.emplace_back();
            s.breaks.push_back(lastBreak);
        } else if (first == count()) {
            // Reached when the erased lines ran to the end. Deleting the last line of the starting
            // file turns the CR before it into None, so the text does not end in a break it did
            // not have.
            s.breaks.back() = lastBreak;
        }
    }
    void appendLine()
    {
        s.lines.emplace_back();
        s.breaks.push_back(s.breaks.back());
        // The line that was last now needs a break to part it from the new one, while the new last
        // line has taken over how the text ends.
        s.breaks[s.breaks.size() - 2] = kNewBreak;
    }
    // Fills a line with spaces up to p, so that text can be put beyond its end. Tells whether it
    // had to; within the line it changes nothing.
    bool pad(TextPos p)
    {
        if (p.byte <= size(p.line))
            return false;
        line(p.line).append(static_cast<std::size_t>(p.byte - size(p.line)), ' ');
        return true;
    }

    bool deleteSelection()
    {
        if (!present())
            return false;
        const std::string old = text(); // a rectangle beyond every line's end deletes nothing
        if (s.mode == SelectionMode::Normal) {
            auto [a, b] = stream();
            replace(a, b, "");
            moveTo(a);
        } else if (s.mode == SelectionMode::Column) {
            // Taken once, before the first row is cut: erasing bytes on the anchor's or the
            // caret's line would shift the columns for the rows after it.
            auto [l, r] = columns();
            auto [first, last] = rows();
            for (int i = first; i <= last; ++i) {
                const int from = std::min(byteAt(line(i), l), size(i));
                const int to = std::min(byteAt(line(i), r), size(i));
                line(i).erase(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
            }
            // The caret stays on its own row, at the left side of the rectangle. If that is beyond
            // the shortened line, pastEol decides whether it may remain there.
            moveTo(clamp({ s.caret.line, byteAt(line(s.caret.line), l) }));
        } else {
            auto [first, last] = rows();
            eraseLines(first, last);
            // The line that moved up into the gap takes the caret, or the new last line when the
            // deletion reached the end.
            moveTo({ std::min(first, count() - 1), 0 });
        }
        // The result says whether the text changed, not whether something was selected, because an
        // unchanged text must not get an undo step.
        return text() != old;
    }

    bool type(char c)
    {
        deleteSelection();
        // Read after the deletion, which moves the caret.
        const TextPos at = s.caret;
        pad(at);
        // Overwriting stops at the line's end, where a character is inserted instead of eating the
        // break. After padding the caret is at the end, so that case inserts too.
        const bool over = !insert && at.byte < size(at.line);
        line(at.line).replace(static_cast<std::size_t>(at.byte), over ? 1 : 0, 1, c);
        moveTo({ at.line, at.byte + 1 });
        return true; // a typed character is an edit, even over the same one
    }
    bool backspace()
    {
        if (present())
            return deleteSelection();
        const TextPos c = s.caret;
        // Beyond the line's end there is no character to remove. The caret steps back one place
        // and nothing counts as edited.
        if (c.byte > size(c.line)) {
            moveTo({ c.line, c.byte - 1 });
            return false;
        }
        if (c.byte == 0 && c.line == 0)
            return false;
        // At the start of a line the range covers the break before it, so the line joins the end
        // of the previous one.
        const TextPos from = c.byte > 0 ? TextPos { c.line, c.byte - 1 } : TextPos { c.line - 1, size(c.line - 1) };
        replace(from, c, "");
        moveTo(from);
        return true;
    }
    bool del()
    {
        if (present())
            return deleteSelection();
        const TextPos c = s.caret;
        if (c.byte < size(c.line)) {
            replace(c, { c.line, c.byte + 1 }, "");
        } else if (c.line + 1 < count()) {
            // Spaces fill the gap first, so the next line joins at the caret: with the caret at
            // byte 5 of "abc", a following "x" gives "abc  x".
            pad(c);
            replace(c, { c.line + 1, 0 }, "");
        } else {
            return false;
        }
        moveTo(c);
        return true;
    }
    bool deleteEol()
    {
        if (present())
            return deleteSelection();
        const TextPos c = clampLine(s.caret);
        // Asked before the resize, after which the caret would be at the end in either case.
        const bool edited = c.byte < size(c.line);
        line(c.line).resize(static_cast<std::size_t>(c.byte));
        // The caret may stay beyond the shortened line. The move matters for the anchor, which
        // could still differ from it while nothing was selected.
        moveTo(s.caret);
        return edited;
    }
    // Works on the caret's line alone and takes no notice of a selection. A lone line is emptied
    // instead of removed, which is no edit if it was empty already.
    bool deleteLine()
    {
        const std::string old = text();
        const int l = s.caret.line;
        if (count() > 1)
            eraseLines(l, l);
        else
            line(0).clear();
        moveTo({ std::min(l, count() - 1), 0 });
        return text() != old;
    }
    // std::isalnum is undefined for negative values, and a plain char such as '\xe9' can be
    // negative; hence the cast.
    static bool word(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }
    // Deletes to the start of the word before (back) or the next word's start.
    bool deleteWord(bool back)
    {
        if (present())
            return deleteSelection();
        const TextPos c = clampLine(s.caret);
        TextPos t = c;
        const std::string& l = line(c.line);
        // At either end of a line just the break goes, and the word beyond it stays. At the very
        // start or end of the text there is nothing to delete.
        if (back && c.byte == 0) {
            if (c.line == 0) {
                moveTo(s.caret); // the command still drops an empty selection
                return false;
            }
            t = { c.line - 1, size(c.line - 1) };
        } else if (!back && c.byte == size(c.line)) {
            if (c.line + 1 == count()) {
                moveTo(s.caret);
                return false;
            }
            t = { c.line + 1, 0 };
        } else if (back) {
            // Going back, blanks and signs are skipped before the word itself: from byte 4 of "ab
            // cd" the first loop stops at 2 and the second at 0, so "ab  " goes.
            while (t.byte > 0 && !word(l[static_cast<std::size_t>(t.byte - 1)]))
                --t.byte;
            while (t.byte > 0 && word(l[static_cast<std::size_t>(t.byte - 1)]))
                --t.byte;
        } else {
            // Going forward the order is reversed, the rest of the word and then what follows it.
            // From byte 0 of "ab  cd" this also deletes "ab  ".
            while (t.byte < size(c.line) && word(l[static_cast<std::size_t>(t.byte)]))
                ++t.byte;
            while (t.byte < size(c.line) && !word(l[static_cast<std::size_t>(t.byte)]))
                ++t.byte;
        }
        const auto [a, b] = std::minmax(c, t);
        replace(a, b, "");
        // Deleting forwards leaves the caret where it stood, even beyond the line's end. Unlike
        // del(), a join here does not pad, as the range starts at the clamped place.
        moveTo(back ? a : s.caret);
        return true;
    }
    bool lineBreak()
    {
        deleteSelection();
        // A caret beyond the end breaks the line at its end, so no trailing spaces are written.
        const TextPos at = clampLine(s.caret);
        std::string ins = "\n";
        if (autoIndent) {
            const std::string& l = line(at.line);
            // Copies only the blanks in front of the caret. Just after the tab of "\tindented" the
            // new line starts with a tab; at byte 0 it gets none.
            for (int i = 0; i < at.byte && (l[static_cast<std::size_t>(i)] == ' ' || l[static_cast<std::size_t>(i)] == '\t'); ++i)
                ins += l[static_cast<std::size_t>(i)];
        }
        moveTo(replace(at, at, ins));
        return true;
    }
    // Replaces a range given from outside; the anchor and the caret move with
    // their bytes, or to the range's start when they were inside it.
    bool replaceRange(TextPos a, TextPos b, const std::string& ins)
    {
        // The ends may come in either order and lie outside the text. They are clamped to real
        // bytes even with pastEol, so a replacement never pads.
        std::tie(a, b) = std::minmax(clampLine(clamp(a)), clampLine(clamp(b)));
        if (a == b && ins.empty())
            return false;
        // A place as its offset in the joined text plus how far it lies beyond its line's end. As
        // pairs, these compare in text order with such overhang included.
        const auto offset = [&](TextPos p) {
            std::size_t o = 0;
            for (int i = 0; i < p.line; ++i)
                o += line(i).size() + 1;
            return std::pair { o + static_cast<std::size_t>(clampLine(p).byte), p.byte - clampLine(p).byte };
        };
        const auto [from, to] = std::pair { offset(a).first, offset(b).first };
        // Both places are measured before the replacement, since their old line numbers and sizes
        // mean nothing afterwards.
        std::vector<std::pair<std::pair<std::size_t, int>, TextPos*>> places;
        for (TextPos* p : { &s.anchor, &s.caret })
            places.push_back({ offset(*p), p });
        replace(a, b, ins);
        for (auto [place, p] : places) {
            if (place < std::pair { from, 0 })
                continue;
            // Places at or after the range's end shift by the change in length: replacing offsets
            // 4 to 6 by three bytes moves offset 8 to 9. With an empty range, a caret exactly at
            // it ends up behind the inserted text.
            std::size_t o = place < std::pair { to, 0 } ? from : place.first + ins.size() - (to - from);
            int l = 0;
            // Turns the offset back into a line and byte of the new text. An offset equal to the
            // line's size stays at that line's end and does not pass on to the next line.
            for (; o > line(l).size(); ++l)
                o -= line(l).size() + 1;
            *p = { l, static_cast<int>(o) + (place < std::pair { to, 0 } ? 0 : place.second) };
        }
        return true;
    }
    void copy()
    {
        // Without a selection the clipboard keeps what it had, and so does its kind.
        if (present()) {
            clip = selected();
            clipColumn = s.mode == SelectionMode::Column;
        }
    }
    bool cut()
    {
        copy();
        return deleteSelection();
    }
    bool paste()
    {
        // The selection goes even when the clipboard is empty, so that alone can make the paste an
        // edit.
        bool edited = deleteSelection();
        if (!clipColumn) {
            if (clip.empty())
                return edited;
            pad(s.caret);
            moveTo(replace(s.caret, s.caret, clip));
            return true;
        }
        // One column for all rows, taken from the caret's line. Pasting "X" and "YY" at column 3
        // over "abcd" and "e" gives "abcXd" and "e  YY".
        const int column = col(line(s.caret.line), s.caret.byte);
        int l = s.caret.line;
        TextPos end = s.caret;
        std::size_t from = 0;
        for (;; ++l) {
            // Without a further '\n', find() gives npos and the minimum makes it the clipboard's
            // size, which marks the last row.
            const std::size_t next = std::min(clip.find('\n', from), clip.size());
            const std::string piece = clip.substr(from, next - from);
            // A rectangle taller than the text below the caret adds lines, an edit even if their
            // pieces are empty.
            if (l == count()) {
                appendLine();
                edited = true;
            }
            TextPos at { l, byteAt(line(l), column) };
            // An empty row writes no spaces, so short lines under it do not gain trailing blanks.
            if (piece.empty())
                at = clampLine(at);
            else
                edited = pad(at) || edited;
            line(l).insert(static_cast<std::size_t>(at.byte), piece);
            edited = edited || !piece.empty();
            end = { l, at.byte + static_cast<int>(piece.size()) };
            if (next == clip.size())
                break;
            from = next + 1;
        }
        // The caret ends behind the last row's piece, not the first one's.
        moveTo(clamp(end));
        return edited;
    }
};

// Runs the same random operation on the model and on the reference, then compares all they can be
// asked for. The seed settles the options and the sequence, so a failing seed can be run again.
class RandomRun {
public:
    explicit RandomRun(unsigned seed)
        : random_(seed)
    {
        unsigned options = 0;
        if (pick(2))
            options |= eoScrollPastEol;
        if (pick(2))
            options |= eoAutoIndent;
        ref_.pastEol = options & eoScrollPastEol;
        ref_.autoIndent = options & eoAutoIndent;
        model_.SetOptions(options);
        // Far more than the steps of a run, so no undo step is dropped and undoEverything() can
        // reach the starting text.
        model_.SetMaxUndo(1 << 20);
        writeBytes(folder_ / "file.txt", kFile);
        model_.LoadFromFile(folder_ / "file.txt");
        model_.SetEncoding(Encoding::Windows1252); // the reference counts a byte a character
        // Written out by hand, not read back from the model, so a mistake in loading shows up at
        // the first check.
        ref_.s.lines = { "first line", "\tindented", "", "  two blanks" };
        ref_.s.breaks = { LineBreak::CrLf, LineBreak::Lf, LineBreak::Cr, LineBreak::None };
        // Set after loading, so the count starts with the first step. It captures this object,
        // which must therefore stay in place.
        model_.OnChange = [this] { ++changes_; };
    }

    void step()
    {
        // Kept for the undo step, as the operations below change the reference in place.
        const State before = ref_.s;
        const int changesBefore = changes_;
        bool edited = false;
        bool typing = false;
        const int op = pick(26);
        lastOp_ = op;
        if (op < 6) {
            static constexpr char kChars[] = { 'a', 'b', ' ', '\t', '_', '\0', '\xe9', 'z' };
            char c = kChars[pick(sizeof kChars)];
            if (c == '\t' && ref_.s.anchor.line != ref_.s.caret.line)
                c = ' '; // a tab there indents the lines, which the tab-key tests check
            // Asked before the reference types, since typing removes the selection this depends
            // on.
            const bool extend = ref_.typingOpen && !ref_.present();
            model_.TypeChar(windows1252Character(static_cast<unsigned char>(c))); // a byte of the 8-bit text
            ref_.type(c);
            typing = true;
            edited = !extend;
            if (extend) {
                // The open step gets a later end instead of a new entry. There is one to extend,
                // because the character that opened the typing pushed it.
                ref_.undo.back().second = ref_.s;
                ref_.dirty = true;
                EXPECT_EQ(changes_, changesBefore + 1);
            }
        } else if (op == 6) {
            model_.ExecuteCommand(TEditorCommand::ecDeleteLastChar);
            edited = ref_.backspace();
        } else if (op == 7) {
            model_.ExecuteCommand(TEditorCommand::ecDeleteChar);
            edited = ref_.del();
        } else if (op == 8) {
            model_.ExecuteCommand(TEditorCommand::ecLineBreak);
            edited = ref_.lineBreak();
        } else if (op == 9) {
            const TextPos p = randomPos();
            model_.SetCaret(p);
            ref_.moveTo(ref_.clamp(p));
        } else if (op <= 11) {
            const auto mode = static_cast<SelectionMode>(pick(3));
            const TextPos a = randomPos(), c = randomPos();
            model_.SetSelectionMode(mode);
            model_.Select(a, c);
            ref_.s.mode = mode;
            // Only the ends are clamped; in every mode they are stored as given, and anchor and
            // caret keep their order.
            ref_.s.caret = ref_.clamp(c);
            ref_.s.anchor = ref_.clamp(a);
        } else if (op == 12) {
            model_.CutSelected();
            edited = ref_.cut();
        } else if (op == 13) {
            model_.CopySelected();
            ref_.copy();
        } else if (op == 14) {
            model_.PasteText();
            edited = ref_.paste();
        } else if (op <= 16) {
            model_.UndoOne();
            // The reference swaps whole snapshots between its stacks, whereas the model has to
            // arrive at the same text, caret, anchor and mode.
            move(ref_.undo, ref_.redo, false);
        } else if (op == 17) {
            model_.RedoOne();
            move(ref_.redo, ref_.undo, true);
        } else if (op == 18) {
            model_.ExecuteCommand(TEditorCommand::ecToggleMode);
            ref_.insert = !ref_.insert;
        } else if (op == 20) {
            model_.ExecuteCommand(TEditorCommand::ecDeleteEOL);
            edited = ref_.deleteEol();
        } else if (op == 21) {
            model_.ExecuteCommand(TEditorCommand::ecDeleteLine);
            edited = ref_.deleteLine();
        } else if (op == 22) {
            model_.ExecuteCommand(TEditorCommand::ecDeleteLastWord);
            edited = ref_.deleteWord(true);
        } else if (op == 23) {
            model_.ExecuteCommand(TEditorCommand::ecDeleteWord);
            edited = ref_.deleteWord(false);
        } else if (op == 25) {
            // Exact breaks of any kind in; the reference takes the plain form.
            static const std::pair<const char*, const char*> kTexts[] = { { "", "" }, { "r", "r" }, { "\n", "\n" },
                { "p\r\nq", "p\nq" }, { "\r\rs\n", "\n\ns\n" } };
            const auto [exact, plain] = kTexts[pick(std::size(kTexts))];
            const TextPos a = randomPos(), b = randomPos();
            // The inserted breaks come out as CR LF whichever kind was given, which the check of
            // the breaks confirms. "\r\rs\n" counts as three breaks, and "\r\n" as one.
            model_.ReplaceRange(a, b, exact);
            edited = ref_.replaceRange(a, b, plain);
        } else {
            // Takes the remaining values of op. Selecting all also leaves column and line mode.
            model_.ExecuteCommand(TEditorCommand::ecSelectAll);
            ref_.s.mode = SelectionMode::Normal;
            ref_.s.anchor = { 0, 0 };
            ref_.s.caret = { ref_.count() - 1, ref_.size(ref_.count() - 1) };
        }
        // One edit is one undo step and exactly one call of OnChange, however many lines it
        // touched. It also ends the chance to redo.
        if (edited) {
            ref_.undo.push_back({ before, ref_.s });
            ref_.redo.clear();
            ref_.dirty = true;
            EXPECT_EQ(changes_, changesBefore + 1);
        }
        // Any other operation closes the typing step, even one that changes nothing, such as a
        // copy.
        ref_.typingOpen = typing;
    }

    void check(int index)
    {
        const std::string at = "after step " + std::to_string(index) + ", operation " + std::to_string(lastOp_);
        // The text comes first: if it differs, the positions checked after it would say little.
        ASSERT_EQ(model_.Text(), ref_.text()) << at;
        ASSERT_EQ(breaks(), ref_.s.breaks) << at;
        ASSERT_EQ(model_.Caret(), ref_.s.caret) << at;
        ASSERT_EQ(model_.Anchor(), ref_.s.anchor) << at;
        ASSERT_EQ(model_.SelectionModeNow(), ref_.s.mode) << at;
        ASSERT_EQ(model_.SelectionPresent(), ref_.present()) << at;
        ASSERT_EQ(model_.SelectedText(), ref_.selected()) << at;
        ASSERT_EQ(model_.UndoAvailable(), !ref_.undo.empty()) << at;
        ASSERT_EQ(model_.RedoAvailable(), !ref_.redo.empty()) << at;
        ASSERT_EQ(model_.DirtyFlag(), ref_.dirty) << at;
        ASSERT_EQ(model_.InsertMode(), ref_.insert) << at;
    }

    void undoEverything()
    {
        while (model_.UndoAvailable())
            model_.UndoOne();
        ASSERT_EQ(model_.Text(), "first line\n\tindented\n\n  two blanks");
        model_.SaveToFile(folder_ / "saved.txt");
        // Comparing the saved bytes also proves the mixed breaks, which Text() shows as '\n'.
        ASSERT_EQ(readWholeFile(folder_ / "saved.txt"), kFile);
        // The reference's stack is not unwound here, so its front is still the first edit, and the
        // state before it tells where the last undo must put the caret.
        if (!ref_.undo.empty()) {
            ASSERT_EQ(model_.Caret(), ref_.undo.front().first.caret);
        }
    }

private:
    // A number from 0 to n - 1; n must not be 0.
    int pick(std::size_t n) { return static_cast<int>(random_() % n); }
    std::vector<LineBreak> breaks() const
    {
        std::vector<LineBreak> result;
        for (int i = 0; i < model_.Lines().Count(); ++i)
            result.push_back(model_.Lines().BreakAfter(i));
        return result;
    }
    TextPos randomPos()
    {
        // Goes one line beyond the last and up to three bytes beyond a line's end, so that
        // clamping is exercised too.
        const int line = pick(static_cast<std::size_t>(ref_.count()) + 1);
        const int size = line < ref_.count() ? ref_.size(line) : 0;
        return { line, pick(static_cast<std::size_t>(size) + 4) };
    }
    void move(std::vector<std::pair<State, State>>& from, std::vector<std::pair<State, State>>& to, bool redo)
    {
        if (from.empty())
            return;
        // Undoing takes the state before the step, redoing the one after it. The pair moves to the
        // other stack unchanged, ready to go back.
        ref_.s = redo ? from.back().second : from.back().first;
        to.push_back(from.back());
        from.pop_back();
        // Undoing back to the loaded text still counts as a change; the flag is never cleared
        // here.
        ref_.dirty = true;
    }

    std::mt19937 random_;
    TempFolder folder_;
    EditorModel model_;
    Reference ref_;
    int changes_ = 0;
    int lastOp_ = 0;
};

TEST(EditorModelRandom, EditsSelectionsClipboardUndoAgreeWithPlainText)
{
    constexpr unsigned kSeeds = 100;
    constexpr int kSteps = 4000;
    for (unsigned seed = 1; seed <= kSeeds; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        RandomRun run(seed);
        for (int i = 0; i < kSteps; ++i) {
            run.step();
            run.check(i);
            // An ASSERT in check() leaves only check(). Without this the run would go on and
            // report the same difference at each later step.
            if (::testing::Test::HasFatalFailure() || ::testing::Test::HasNonfatalFailure())
                return;
        }
        run.undoEverything();
    }
}

// Whether `byte` is a place the caret may stand in `line`: the stop before the
// next one.
bool isCaretStop(std::string_view line, int byte, const TextCodec& codec)
{
    // In a two-byte "é" the stop before 2 is 0, so byte 1 fails the test while 0 passes.
    return previousCaretStop(line, nextCaretStop(line, byte, codec), codec) == byte;
}

// Has no reference to compare with. It checks rules that must hold after any operation: where the
// caret and the anchor stand, what the clipboard holds, and that undo and redo lead back and forth
// exactly.
class Utf8Run {
public:
    explicit Utf8Run(unsigned seed)
        : random_(seed)
    {
        model_.SetOptions(pick(2) ? static_cast<unsigned>(eoScrollPastEol) : 0U);
        model_.SetMaxUndo(1 << 20);
        model_.SetText(kStart);
        model_.SetClipboard(&clipboard_);
    }

    void step()
    {
        // é, a wide character, a combining accent, an emoji, the euro sign,
        // a stray continuation byte and a cut sequence.
        static const char* const kPieces[] = { "a", " ", "\t", "\xC3\xA9", "\xE6\x97\xA5", "\xCC\x81", "\xF0\x9F\x98\x80",
            "\xE2\x82\xAC", "\x80", "\xE2\x82", "\n", "x\xCC\x81\xCC\x81" };
        static const char32_t kTyped[] = { U'b', U'\t', U'\u00E9', U'\u65E5', U'\u0301', U'\U0001F600' };
        static const TEditorCommand kCommands[] = { TEditorCommand::ecLeft, TEditorCommand::ecRight, TEditorCommand::ecSelLeft,
            TEditorCommand::ecSelRight, TEditorCommand::ecUp, TEditorCommand::ecDown, TEditorCommand::ecSelDown,
            TEditorCommand::ecWordLeft, TEditorCommand::ecWordRight, TEditorCommand::ecLineEnd, TEditorCommand::ecDeleteChar,
            TEditorCommand::ecDeleteLastChar, TEditorCommand::ecDeleteWord, TEditorCommand::ecDeleteLastWord,
            TEditorCommand::ecToggleMode, TEditorCommand::ecLineBreak, TEditorCommand::ecCut, TEditorCommand::ecCopy,
            TEditorCommand::ecPaste, TEditorCommand::ecUndo, TEditorCommand::ecRedo, TEditorCommand::ecBlockIndent,
            TEditorCommand::ecColumnSelect, TEditorCommand::ecNormalSelect, TEditorCommand::ecLineSelect };
        const int op = pick(8);
        if (op == 0) {
            model_.TypeChar(kTyped[pick(std::size(kTyped))]);
        } else if (op == 1) {
            model_.ReplaceRange(randomPos(), randomPos(), kPieces[pick(std::size(kPieces))]);
        } else if (op == 2) {
            model_.Select(randomPos(), randomPos()); // anywhere, inside characters too
        } else if (op == 3) {
            const int line = pick(static_cast<std::size_t>(model_.Lines().Count()));
            // Comes in by column, as a click would, and the column may lie beyond the line's end.
            model_.SetCaret({ line, model_.ByteAtColumn(line, pick(40)) });
        } else {
            model_.ExecuteCommand(kCommands[pick(std::size(kCommands))]);
        }
    }

    void check(int index)
    {
        // The text is printed with its bytes escaped, as it can hold invalid UTF-8.
        const std::string at = "after step " + std::to_string(index) + ": " + testing::PrintToString(model_.Text());
        for (const TextPos pos : { model_.Caret(), model_.Anchor() })
            ASSERT_TRUE(isCaretStop(model_.Lines().Line(pos.line), pos.byte, model_.Codec())) << at << " at " << pos.line << ":" << pos.byte;
        ASSERT_EQ(clipboard_.Text(), toUtf8(fromUtf8(clipboard_.Text(), model_.Codec()).bytes, model_.Codec())) << at; // valid UTF-8
    }

    // Undoing everything gives back the start; redoing it the latest text.
    void undoAndRedoEverything()
    {
        // The last steps may have been undos, so the newest text is reached by redoing first.
        while (model_.RedoAvailable())
            model_.RedoOne();
        const std::string end = model_.Text();
        while (model_.UndoAvailable())
            model_.UndoOne();
        ASSERT_EQ(model_.Text(), kStart);
        while (model_.RedoAvailable())
            model_.RedoOne();
        ASSERT_EQ(model_.Text(), end);
    }

private:
    // Holds two- and three-byte characters, a tab, an "e" with a combining accent and a stray
    // continuation byte, so the first steps already meet them.
    static constexpr const char* kStart = "caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC\n\te\xCC\x81\x80z\n";
    int pick(std::size_t n) { return static_cast<int>(random_() % n); }
    TextPos randomPos()
    {
        const int line = pick(static_cast<std::size_t>(model_.Lines().Count()));
        // The line exists, but the byte may fall inside a character or up to two beyond the end;
        // the model has to move it to a caret stop.
        return { line, pick(model_.Lines().Line(line).size() + 3) };
    }

    std::mt19937 random_;
    // Declared before the model, which holds a pointer to it, so it is destroyed after the model.
    MemoryClipboard clipboard_;
    EditorModel model_;
};

TEST(EditorModelRandom, Utf8CaretAndAnchorNeverFallInsideACharacter)
{
    for (unsigned seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Utf8Run run(seed);
        for (int i = 0; i < 1500; ++i) {
            run.step();
            run.check(i);
            // Every check of this run is an ASSERT, so fatal failures are the ones to stop for.
            if (::testing::Test::HasFatalFailure())
                return;
        }
        run.undoAndRedoEverything();
        if (::testing::Test::HasFatalFailure())
            return;
    }
}

} // namespace
