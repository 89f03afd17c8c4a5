#pragma once
// The lines of a document and, beside each, the range state at its start.
//
// Invariants: there is always at least one line; every line's bytes are followed
// by a NUL, so a scanner can read it in place; with a highlighter, the state of
// line 0 is the one after ResetRangeState and the state of line i is the end state
// of line i - 1 scanned from its own state. Every change of the lines restores the
// last invariant before it returns, rescanning from the first changed line and
// stopping at the first line whose stored state already equals the new one.
//
// Each line also keeps the break that ends it in its file (None only after the
// last line). A change gives each line the break the bytes give it, as in a byte
// stream: splitting a line gives its first part the inserted break and leaves the
// line's own after the rest, and joining lines keeps the break of the last one joined.

#include "CustomHighlighter.h"
#include "LineBreak.h"
#include "LineSpan.h"

#include <cstdint>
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

    // Takes over `storage`, in which each span is a line followed by a NUL.
    void Adopt(std::unique_ptr<char[]> storage, std::span<const LineSpan> lines);
    void Clear(); // one empty line, with the break the last line had

    int Count() const { return static_cast<int>(lines_.size()); }
    std::string_view Line(int index) const { return { lines_[index].text, lines_[index].size }; }
    const char* CStr(int index) const { return lines_[index].text; }
    std::uintptr_t StartState(int index) const { return lines_[index].state; }
    LineBreak BreakAfter(int index) const { return lines_[index].lineBreak; }

    void SetLine(int index, TextLine line);
    // Inserts `lines` before line `at` (at == Count() appends).
    void InsertLines(int at, std::span<const TextLine> lines);
    // Leaves one empty line, with the last erased line's break, when every line goes.
    void EraseLines(int first, int count);
    // Replaces lines first .. first + count - 1 by `lines`, all or nothing: every
    // allocation is made before the first line changes.
    void ReplaceLines(int first, int count, std::span<const TextLine> lines);

    // nullptr for plain text; every state is recomputed.
    void SetHighlighter(TCustomHighlighter* highlighter);
    TCustomHighlighter* Highlighter() const { return highlighter_; }

private:
    struct Entry {
        const char* text;
        std::uint32_t size;
        bool owned; // text is a block of its own, else a part of storage_
        std::uint8_t state;
        LineBreak lineBreak;
    };

    static Entry makeOwned(TextLine line);
    static Entry emptyLine(LineBreak lineBreak) { return { "", 0, false, 0, lineBreak }; }
    static void release(Entry& entry);
    std::uint8_t endState(int index) const;
    // Recomputes states from line `first` on; stops at an unchanged state only
    // from line `settled` on, where the lines before have all been given theirs.
    void rescan(int first, int settled);

    std::vector<Entry> lines_;
    std::unique_ptr<char[]> storage_;
    TCustomHighlighter* highlighter_ = nullptr;
};
