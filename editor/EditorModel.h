#pragma once
// The document behind the editor widget: the lines, the caret and the selection,
// undo and redo, bookmarks, every editor command and the view, without any display.
//
// Out-of-range policy: every place given from outside is clamped to the text
// (line to 0 .. Lines().Count() - 1, byte to 0 .. the line's length, or beyond it
// when ScrollPastEol is on); a bookmark number outside 0..9 is ignored. Nothing
// here throws on bad input.
//
// Out of memory, every edit, undo and redo either completes or leaves the text,
// the caret, the selection and the whole history as they were, and throws
// OutOfMemory saying what it was doing.
//
// ReadOnly refuses every change of the text, undo and redo included; loading,
// ClearWhole, caret moves and copying still work.
//
// Events: OnChange after every recorded edit, every undo or redo step and
// ClearWhole; OnStatusChange when the caret moves, the view scrolls or the
// insert mode toggles or the encoding changes. Each fires at most once per
// operation, after it. OnUpdate fires after every operation, whatever it changed.
//
// The view (View.h) is the model's too: the commands that go by the window's
// height use it, and after every operation that puts the caret it follows it.

#include "Bookmarks.h"
#include "Clipboard.h"
#include "EditorCommands.h"
#include "LineBuffer.h"
#include "LineColumns.h"
#include "OutOfMemory.h"
#include "Progress.h"
#include "RegexSearch.h"
#include "Selection.h"
#include "TextCodec.h"
#include "TextFile.h"
#include "TextObserver.h"
#include "TextPos.h"
#include "UndoHistory.h"
#include "View.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

enum EditorOption : unsigned {
    eoAutoIndent = 1u << 0,
    eoDragDropEditing = 1u << 1,
    eoScrollPastEol = 1u << 2,
    eoTabsToSpaces = 1u << 3,
    eoSmartTabs = 1u << 4,
};

// A callable passed on without copying it: a std::function could need memory
// before the operation has even begun.
class ActionRef {
public:
    template <class F>
    // NOLINTNEXTLINE(bugprone-forwarding-reference-overload): lives for one call, never copied
    ActionRef(F&& action)
        : action_(&action)
        , call_([](void* a) { (*static_cast<std::remove_reference_t<F>*>(a))(); })
    {
    }
    void operator()() const { call_(action_); }

private:
    void* action_;
    void (*call_)(void*);
};

class EditorModel final : public HighlighterListener {
public:
    EditorModel();
    ~EditorModel();
    EditorModel(const EditorModel&) = delete;
    EditorModel& operator=(const EditorModel&) = delete;

    const LineBuffer& Lines() const { return lines_; }
    // Grows with every change of the text, loading included: what was read
    // from it at one revision still stands while the revision does.
    std::uint64_t TextRevision() const { return textRevision_; }
    std::string Text() const; // the lines joined by "\n"
    // Loading: the history goes, DirtyFlag stays, the caret goes to 1:1.
    void Adopt(std::unique_ptr<char[]> storage, LineIndex lines);
    // The same with a loaded text's line break, encoding, byte-order mark and
    // identity (DiskIdentity() becomes text.identity).
    void AdoptText(LoadedText text);
    // Replaces the text by the file's, as Adopt does, each line keeping its own
    // break; lines made later take the file's first break (the platform's for
    // a file without one). Throws FileError ("Cannot open file ...", or
    // NotEnoughMemory) or Cancelled (from `progress`), the text staying as it was.
    void LoadFromFile(const std::string& path, Progress& progress = noProgress());
    // Writes every line followed by its own break, so that a file saved without
    // an edit keeps its bytes. Throws FileError ("Cannot create file ...") or
    // Cancelled, the file keeping its old bytes; DirtyFlag is its owner's to clear.
    void SaveToFile(const std::string& path, Progress& progress = noProgress());
    // The file as this text was last loaded from or saved to: none before either.
    const std::optional<FileIdentity>& DiskIdentity() const { return diskIdentity_; }
    LineBreak LineBreakKind() const { return lineBreak_; }
    // How the bytes read as characters. Setting it re-reads the same bytes:
    // no edit, nothing to undo; a caret inside a character goes to its start.
    Encoding EncodingNow() const { return encoding_; }
    const TextCodec& Codec() const { return codecOf(encoding_); }
    void SetEncoding(Encoding encoding);
    // The UTF-8 mark the file started with: not part of line 1, saved first.
    bool HasByteOrderMark() const { return byteOrderMark_; }
    // Split at CR LF, CR and LF; every line, the last too, takes LineBreakKind().
    void SetText(std::string_view text);
    void ClearWhole();

    bool DirtyFlag() const { return dirty_; }
    void SetDirtyFlag(bool value) { dirty_ = value; }
    std::function<void()> OnChange;
    std::function<void()> OnStatusChange;
    std::function<void()> OnHighlighterChanged; // re-measure and repaint
    std::function<void()> OnUpdate;             // after every operation, before OnChange and OnStatusChange
    // Told of every change of the text, in the order they were added; not owned.
    void AddTextObserver(TextObserver& observer);
    void RemoveTextObserver(TextObserver& observer);

    // Settings.
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool value) { readOnly_ = value; }
    int MaxUndo() const { return history_.Limit(); }
    void SetMaxUndo(int steps) { history_.SetLimit(steps); }
    unsigned Options() const { return options_; }
    void SetOptions(unsigned options);
    bool WantTabs() const { return wantTabs_; }
    void SetWantTabs(bool value) { wantTabs_ = value; }
    int TabWidth() const { return tabWidth_; }
    void SetTabWidth(int width);
    void SetLinesInWindow(int lines);
    void SetColumnsInWindow(Column columns);
    int TopLine() const { return view_.topLine; } // 0-based
    Column LeftColumn() const { return view_.leftColumn; }
    void SetTopLine(int line);
    void ScrollTo(int topLine, Column leftColumn); // as the scroll bars do: the caret stays

    // Display columns (TextPos.h), 0-based; long lines are measured from marks
    // kept until the next operation.
    Column ColumnAt(TextPos pos) const { return columns_.ColumnOf(lines_, pos, tabWidth_, Codec()); }
    Column LineEndColumn(int line) const { return columns_.LineEnd(lines_, line, tabWidth_, Codec()); }
    int ByteAtColumn(int line, Column column) const { return columns_.ByteAt(lines_, line, column, tabWidth_, Codec()); }

    TCustomHighlighter* HighLighter() const { return lines_.Highlighter(); }
    void SetHighLighter(TCustomHighlighter* highlighter);
    // The range states are worked out as lines are read (LineBuffer.h); these
    // work out the rest between events, a slice at a time, so that the first
    // paint does not wait for them. Nothing shown changes.
    bool StatesKnown() const { return lines_.StatesKnown(); }
    int KnownStates() const { return lines_.KnownStates(); }
    void AdvanceStates(std::chrono::steady_clock::time_point deadline) { lines_.AdvanceStates(deadline); }
    // Whether any attribute of the highlighter is bold: the widget's cells are
    // measured for the bold font then.
    bool HighlighterHasBold() const;

    // Caret and selection.
    int CaretLine() const { return selection_.caret.line + 1; }
    Column CaretColumn() const;
    TextPos Caret() const { return selection_.caret; }
    TextPos Anchor() const { return selection_.anchor; }
    void SetCaret(TextPos pos); // drops the selection
    void Select(TextPos anchor, TextPos caret);
    void SelectWordAt(TextPos pos); // a double click: a stream over the word there
    SelectionMode SelectionModeNow() const { return selection_.mode; }
    void SetSelectionMode(SelectionMode mode);
    bool InsertMode() const { return insertMode_; }
    void SetInsertMode(bool value);
    bool SelectionPresent() const;
    std::string SelectedText() const;

    // Editing.
    bool UndoAvailable() const { return history_.UndoAvailable(); }
    bool RedoAvailable() const { return history_.RedoAvailable(); }
    void UndoOne();
    void RedoOne();
    void CutSelected();
    void CopySelected();
    // A clipboard text with a character the document has no byte for is not
    // pasted at all; OnPasteRefused names that character.
    void PasteText();
    void PasteFrom(Clipboard& source); // the same from another clipboard (X11's selection)
    std::function<void(char32_t character)> OnPasteRefused;
    void SelectWhole();
    // A character the encoding has no bytes for writes nothing.
    void TypeChar(char32_t c);
    void ExecuteCommand(TEditorCommand command, char32_t typed = 0);
    // Drag and drop (with eoDragDropEditing): moves or copies the selected text
    // to `target` as one undo step and selects it there. A column block is only
    // copied; a drop inside the selection does nothing. False when nothing moved.
    bool DropSelection(TextPos target, bool copy);
    void SetClipboard(Clipboard* clipboard) { clipboard_ = clipboard ? clipboard : &ownClipboard_; }

    void SetBookmark(int number);
    void GotoBookmark(int number);
    std::optional<int> BookmarkLine(int number) const; // 0-based

    // Searches from the caret with the bits of TextSearch.h's SearchOption and
    // answers how many matches it found (and replaced). A selected match is
    // stepped over, so that turning round does not find it again. A match is
    // selected with the caret past it, or at its start when searching backwards.
    // soReplace replaces a selected match and selects the next one, or else
    // replaces the next match and selects the replacement; soReplaceAll replaces
    // every match from a selected match or the caret to the end, as one undo
    // step. An empty find text finds nothing. Both texts are UTF-8; one with a
    // character the document's encoding has no bytes for finds or replaces nothing.
    // soWrapAround goes on from the other end of the text when the search finds
    // nothing (replace all then takes every match of the text); soRegex makes
    // the find text a regular expression, and the replacement's "$0" to "$9"
    // its match and groups. Cancelled from `progress` leaves the text, the
    // caret, the selection and the history as they were.
    struct SearchResult {
        int found = 0;                     // matches found (and replaced)
        bool wrapped = false;              // the match lies beyond the other end
        std::optional<PatternError> error; // the find text is no regular expression
    };
    SearchResult SearchText(std::string_view findUtf8, std::string_view replaceUtf8, int options, Progress& progress = noProgress());
    // The first character of a UTF-8 text that the document's encoding has no
    // bytes for, to name it to the user.
    std::optional<char32_t> UnwritableIn(std::string_view text) const;

    // Building one undo step from outside (the search's replace and replace all):
    // every ReplaceRange between BeginStep and EndStep undoes as one.
    void BeginStep();
    TextPos ReplaceRange(TextPos from, TextPos to, std::string_view text);
    void EndStep();

private:
    int replaceAll(TextPos from, std::string_view findText, std::string_view replacement, int options, Progress& progress);
    void HighlighterChanged(TCustomHighlighter& sender) override;
    void HighlighterDestroyed(TCustomHighlighter& sender) override;

    // Every public operation runs inside one: it closes the step and fires the
    // events. When memory runs out, the outermost one puts the text, the caret,
    // the selection and the history back as they were and throws OutOfMemory
    // with `outOfMemory`, the message of the innermost; with nullptr (loading)
    // the allocation failure passes on as it is. Cancelled work is taken back
    // in the same way, and Cancelled passes on.
    void perform(ActionRef action, const char* outOfMemory = kNoMemoryToEdit);
    // Adopt, with `takeOver` setting what goes with the text once it is in.
    void adopt(std::unique_ptr<char[]> storage, LineIndex lines, ActionRef takeOver);
    void tellReplacingWhole() noexcept;
    void tellReset() noexcept;
    // What an operation may change besides the text, and how far the open step went.
    struct Snapshot {
        Selection selection;
        std::optional<Column> desiredColumn;
        View view;
        bool insertMode;
        bool dirty;
        bool changed;
        bool holdStep;
        bool typingOpen;
        Bookmarks bookmarks;
        bool stepOpen;
        std::size_t stepChanges; // of the open step, or of an open typing run that may go on
        std::size_t undoDepth;
    };
    Snapshot snapshot();
    void startOver();
    [[noreturn]] void failed(const std::optional<Snapshot>& saved, const char* outOfMemory);
    void rollBack(const Snapshot& before);
    struct Status {
        TextPos caret;
        View view;
        bool insertMode;
        Encoding encoding;
        friend bool operator==(const Status&, const Status&) = default;
    };
    Status status() const { return { selection_.caret, view_, insertMode_, encoding_ }; }

    // Editing primitives (EditorModelEditing.cpp).
    TextPos change(TextPos from, TextPos to, std::string_view text);
    LineBreak apply(TextPos from, TextPos to, std::string_view text, std::optional<LineBreak> lastBreak);
    void redoChange(const TextChange& change);
    void undoChange(const TextChange& change);
    void beginStep(bool typing = false);
    void endStep();
    TextPos clamp(TextPos pos) const;
    TextPos onCaretStop(TextPos pos) const; // the stop at or before a place inside a character
    TextPos padTo(TextPos pos);
    void deleteSelection();
    void insertText(std::string_view text);
    void insertColumnBlock(std::string_view text);
    std::pair<TextPos, TextPos> removalRange() const;
    void moveSelectedText(TextPos target);
    void moveCaretTo(TextPos pos, bool selecting);
    void followCaret();
    void undoStep(bool redo);

    void copySelection();

    // Commands (EditorModelCommands.cpp).
    bool runMove(TEditorCommand command);
    bool runViewMove(TEditorCommand command);
    bool runEdit(TEditorCommand command);
    void moveVertically(int lines, bool selecting);
    void moveHorizontally(int delta, bool selecting);
    void moveToPartner(bool selecting);
    void typeOne(std::string_view bytes);
    std::string tabText() const;
    void deleteCharAfter();
    void deleteCharBefore();
    void deleteTo(TextPos target);
    void deleteLine();
    void lineBreak(bool moveCaret);
    void blockIndent(bool indent);
    TCharSet wordChars() const;

    LineBuffer lines_;
    Selection selection_;
    LineBreak lineBreak_ = platformLineBreak();
    Encoding encoding_ = Encoding::Utf8;
    bool byteOrderMark_ = false;
    std::optional<FileIdentity> diskIdentity_;
    // The column Up and Down aim for; none: the caret's own, worked out only
    // when needed, as on a long line it costs a walk from the line's start.
    std::optional<Column> desiredColumn_;
    bool insertMode_ = true;
    bool readOnly_ = false;
    unsigned options_ = 0;
    bool wantTabs_ = false;
    int tabWidth_ = 8;
    View view_;
    LineColumns columns_; // for const members too: it keeps its marks inside
    bool dirty_ = false;
    bool changed_ = false;
    std::uint64_t textRevision_ = 0;
    int depth_ = 0;
    bool holdStep_ = false; // between BeginStep and EndStep
    UndoHistory history_;
    std::optional<UndoStep> step_;
    Bookmarks bookmarks_;
    MemoryClipboard ownClipboard_;
    Clipboard* clipboard_ = &ownClipboard_;
    std::vector<TextObserver*> observers_;
};
