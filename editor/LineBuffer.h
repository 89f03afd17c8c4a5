#pragma once
// The lines of a document and, beside each, the range state at its start.
//
// Invariants: there is always at least one line; every line's bytes are followed
// by a NUL, so a scanner can read it in place; with a highlighter, the state of
// line 0 is the one after ResetRangeState and the state of line i is the end state
// of line i - 1 scanned from its own state. Every change of the lines restores the
// last invariant before it returns, rescanning from the first changed line and
// stopping at the first line whose stored state already equals the new one.

#include "CustomHighlighter.h"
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
    void Clear(); // one empty line

    int Count() const { return static_cast<int>(lines_.size()); }
    std::string_view Line(int index) const { return { lines_[index].text, lines_[index].size }; }
    const char* CStr(int index) const { return lines_[index].text; }
    std::uintptr_t StartState(int index) const { return lines_[index].state; }

    void SetLine(int index, std::string_view text);
    // Inserts `texts` before line `at` (at == Count() appends).
    void InsertLines(int at, std::span<const std::string_view> texts);
    // Leaves one empty line when every line goes.
    void EraseLines(int first, int count);

    // nullptr for plain text; every state is recomputed.
    void SetHighlighter(TCustomHighlighter* highlighter);
    TCustomHighlighter* Highlighter() const { return highlighter_; }

private:
    struct Entry {
        const char* text;
        std::uint32_t size;
        bool owned; // text is a block of its own, else a part of storage_
        std::uint8_t state;
    };

    static Entry makeOwned(std::string_view text);
    static void release(Entry& entry);
    std::uint8_t endState(int index) const;
    // Recomputes states from line `first` on; stops at an unchanged state only
    // from line `settled` on, where the lines before have all been given theirs.
    void rescan(int first, int settled);

    std::vector<Entry> lines_;
    std::unique_ptr<char[]> storage_;
    TCustomHighlighter* highlighter_ = nullptr;
};
