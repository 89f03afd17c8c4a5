#pragma once
// The lines of a document and, beside each, the range state at its start.
//
// Invariants: there is always at least one line; every line's bytes are followed
// by a NUL, so a scanner can read it in place; with a highlighter, the state of
// line 0 is the one after ResetRangeState and the state of line i is the end state
// of line i - 1 scanned from its own state.
//
// States are worked out only when they are needed, so that a large text opens
// at the cost of its lines: the lines before a frontier have their states, and
// reading the state of a line past it first scans every line from the frontier
// to it, as the full pass would. A change above the frontier rescans from the
// first changed line, stopping at the first line whose stored state already
// equals the new one or at the frontier; a change at or past it scans nothing.
//
// Each line also keeps the break that ends it in its file (None only after the
// last line). A change gives each line the break the bytes give it, as in a byte
// stream: splitting a line gives its first part the inserted break and leaves the
// line's own after the rest, and joining lines keeps the break of the last one joined.
// An empty line after a lone CR never ends in a lone LF: a reader of the file
// would take the two for one CR LF, so such a line ends in CR LF instead.
//
// A change that runs out of memory throws std::bad_alloc, and one that would
// make a line longer than kMaxLineBytes throws std::length_error; either leaves
// the lines as they were.

#include "CustomHighlighter.h"
#include "LineBreak.h"
#include "LineIndex.h"
#include "LineSpan.h"
#include "TextPos.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

class LineBuffer {
public:
    LineBuffer();
    ~LineBuffer();
    LineBuffer(const LineBuffer&) = delete;
    LineBuffer& operator=(const LineBuffer&) = delete;

    // Takes over `storage` and `lines`, an index over it (each line followed by
    // a NUL, none owned); no lines give one empty line. Allocates only the
    // record of the block, before anything changes, so that a load can give up
    // the old text only once the new is whole.
    void Adopt(std::unique_ptr<char[]> storage, LineIndex lines);
    void Clear(); // one empty line, with the break the last line had

    int Count() const { return static_cast<int>(lines_.size()); }
    std::string_view Line(int index) const { return lines_.View(static_cast<std::size_t>(index)); }
    const char* CStr(int index) const { return lines_.Text(static_cast<std::size_t>(index)); }
    // Lines from `first` on that can be scanned as one stretch of bytes (LineIndex::RunFrom).
    int RunFrom(int first, int count) const
    {
        return static_cast<int>(lines_.RunFrom(static_cast<std::size_t>(first), static_cast<std::size_t>(count)));
    }
    // Scans the lines from the frontier up to `index` first (with a highlighter).
    std::uintptr_t StartState(int index) const;
    LineBreak BreakAfter(int index) const { return entry(index).lineBreak; }

    // Replaces lines first .. first + count - 1 by the lines of a text in exact
    // form, given as `pieces` one after the other (no pieces: no lines); the last
    // line ends in `lastBreak`. All or nothing: every allocation is made before
    // the first line changes. The lines of a text of several share one block, so
    // that a large text costs its bytes and a line entry each. Returns the break
    // the last new line got.
    LineBreak ReplaceLines(int first, int count, std::span<const std::string_view> pieces, LineBreak lastBreak);
    // A line longer than kMaxLineBytes is refused before its bytes are read.
    void SetLine(int index, TextLine line);
    // Inserts the lines the bytes of `lines` make before line `at` (at ==
    // Count() appends).
    void InsertLines(int at, std::span<const TextLine> lines);
    // Leaves one empty line, with the last erased line's break, when every line goes.
    void EraseLines(int first, int count);
    // Replaces bytes from .. to - 1 of line `index` by `text` (no line break in
    // it), in place where the line's own block has room, so that typing into a
    // long line does not copy it per key. All or nothing, as ReplaceLines.
    void SpliceLine(int index, std::size_t from, std::size_t to, std::string_view text);

    // nullptr for plain text; every state is recomputed, when it is needed.
    void SetHighlighter(TCustomHighlighter* highlighter);
    TCustomHighlighter* Highlighter() const { return highlighter_; }

    // Whether every line has its state: always so for plain text.
    bool StatesKnown() const { return !highlighter_ || known_ >= Count(); }
    // How many lines from the first have their states.
    int KnownStates() const { return highlighter_ ? known_ : Count(); }
    // Moves the frontier on until `deadline` has passed or every state is
    // known; it stops only at a line's end, so one line that takes longer to
    // scan than the time left is scanned whole.
    void AdvanceStates(std::chrono::steady_clock::time_point deadline);

private:
    // Owned: text is a block of its own; else a part of a shared block (or a
    // static empty line), which goes when the last line in it goes.
    using Entry = LineSpan;
    struct SharedBlock {
        std::unique_ptr<char[]> bytes;
        const char* end; // past the last byte a line uses
        std::size_t lines;
    };
    using Blocks = std::map<const char*, SharedBlock, std::less<>>;

    Entry entry(int index) const { return lines_[static_cast<std::size_t>(index)]; }

    // An owned line's block holds its capacity, then its bytes and the NUL.
    static Entry makeOwned(std::span<const std::string_view> pieces, LineBreak lineBreak, std::size_t capacity = 0);
    static std::size_t capacityOf(const Entry& entry);
    static Entry emptyLine(LineBreak lineBreak) { return { .lineBreak = lineBreak }; }
    // Frees an owned line's block, or counts a shared block's line gone.
    void releaseText(const Entry& line) noexcept;
    // Counts a line of `block` gone; true when that was its last and it went.
    bool dropLine(Blocks::iterator block) noexcept;
    // The block `text` lies in, or blocks_.end().
    Blocks::iterator sharedBlockOf(const char* text);
    static bool holds(const Blocks::value_type& block, const char* text);
    // Lines first .. first + count - 1 become empty lines of no block.
    void release(int first, int count) noexcept;
    // Puts `line` in place of lines first .. first + count - 1.
    LineBreak placeOne(int first, int count, Entry line);
    // Puts the `added` lines that fill(put) gives, one put(entry) each, in place
    // of lines first .. first + count - 1, once the index has room for them.
    template <class Fill>
    LineBreak place(int first, int count, int added, Fill fill) noexcept;
    // The state of line `index` worked out from the line before it (line 0: the reset state).
    std::uint8_t freshState(int index) const;
    // Gives lines known_ .. end - 1 their states.
    void computeStates(int end) const;
    // After lines first .. first + count - 1 became `added` lines: recomputes
    // states from line `from` on up to the frontier, stopping at an unchanged
    // state only past the new lines.
    void rescan(int from, int first, int count, int added);
    // Every state is to be worked out again.
    void forgetStates() { known_ = 0; }

    // The states past the frontier are filled in by const readers.
    mutable LineIndex lines_;
    mutable int known_ = 0; // the frontier: lines 0 .. known_ - 1 have their states
    Blocks blocks_;
    TCustomHighlighter* highlighter_ = nullptr;
};
