#include "LineBuffer.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>

LineBuffer::LineBuffer() { lines_.push_back(emptyLine(platformLineBreak())); }

LineBuffer::~LineBuffer() { release(lines_); }

namespace {

// In front of an owned line's bytes: how many bytes its block has for them.
using Capacity = std::size_t;

char* blockOf(const char* text) { return const_cast<char*>(text) - sizeof(Capacity); }

} // namespace

LineBuffer::Entry LineBuffer::makeOwned(TextLine line, std::size_t capacity)
{
    if (line.text.empty() && capacity == 0)
        return emptyLine(line.lineBreak);
    if (line.text.size() > static_cast<std::size_t>(kMaxLineBytes))
        throw std::length_error("line longer than kMaxLineBytes");
    capacity = std::max(capacity, line.text.size() + 1);
    char* block = new char[sizeof(Capacity) + capacity];
    std::memcpy(block, &capacity, sizeof(Capacity));
    char* text = block + sizeof(Capacity);
    std::memcpy(text, line.text.data(), line.text.size());
    text[line.text.size()] = '\0';
    return { text, static_cast<std::uint32_t>(line.text.size()), line.lineBreak, 0, true };
}

std::size_t LineBuffer::capacityOf(const Entry& entry)
{
    if (!entry.owned)
        return 0;
    Capacity capacity;
    std::memcpy(&capacity, blockOf(entry.text), sizeof(Capacity));
    return capacity;
}

void LineBuffer::release(Entry& entry) noexcept
{
    if (entry.owned)
        delete[] blockOf(entry.text);
    entry.owned = false;
}

void LineBuffer::release(std::span<Entry> entries) noexcept
{
    for (Entry& entry : entries)
        release(entry);
}

void LineBuffer::reserveMore(std::size_t more)
{
    const std::size_t needed = lines_.size() + more;
    if (needed <= lines_.capacity())
        return;
    // Growing by half keeps typing Return cheap; where that much is not to be
    // had, exactly what is needed may still be.
    try {
        lines_.reserve(std::max(needed, lines_.capacity() + lines_.capacity() / 2));
    } catch (const std::bad_alloc&) {
        lines_.reserve(needed);
    }
}

void LineBuffer::Adopt(std::unique_ptr<char[]> storage, std::vector<LineSpan> lines) noexcept
{
    release(lines_);
    if (lines.empty())
        lines_.assign(1, emptyLine(LineBreak::None)); // within the old array: it always has a line
    else
        lines_.swap(lines); // the old array goes with `lines`
    storage_ = std::move(storage);
    rescan(0, Count());
}

void LineBuffer::Clear()
{
    // A fresh array, so that the lines' memory goes too; made before anything changes.
    std::vector<Entry> fresh(1, emptyLine(lines_.back().lineBreak));
    release(lines_);
    lines_.swap(fresh);
    storage_.reset();
    rescan(0, 1);
}

void LineBuffer::SetLine(int index, TextLine line) { ReplaceLines(index, 1, std::span(&line, 1)); }

void LineBuffer::InsertLines(int at, std::span<const TextLine> lines) { ReplaceLines(at, 0, lines); }

void LineBuffer::EraseLines(int first, int count) { ReplaceLines(first, count, {}); }

void LineBuffer::ReplaceLines(int first, int count, std::span<const TextLine> lines)
{
    const int added = static_cast<int>(lines.size());
    std::vector<Entry> entries;
    try {
        entries.reserve(lines.size());
        for (const TextLine& line : lines)
            entries.push_back(makeOwned(line));
        reserveMore(static_cast<std::size_t>(std::max(added - count, 0)));
    } catch (...) {
        for (Entry& entry : entries)
            release(entry);
        throw;
    }
    // Nothing below allocates.
    const LineBreak last = lines_.back().lineBreak; // the last replaced, when every line goes
    const int kept = std::min(count, added);
    for (int i = 0; i < kept; ++i) {
        entries[i].state = lines_[first + i].state;
        release(lines_[first + i]);
        lines_[first + i] = entries[i];
    }
    if (added > count) {
        lines_.insert(lines_.begin() + first + count, entries.begin() + kept, entries.end());
    } else if (count > added) {
        for (int i = first + added; i < first + count; ++i)
            release(lines_[i]);
        lines_.erase(lines_.begin() + first + added, lines_.begin() + first + count);
        if (lines_.empty())
            lines_.push_back(emptyLine(last));
    }
    rescan(kept > 0 ? first + 1 : first, first + added);
}

void LineBuffer::SpliceLine(int index, std::size_t from, std::size_t to, std::string_view text)
{
    Entry& line = lines_[static_cast<std::size_t>(index)];
    const std::string_view old = Line(index);
    const std::size_t size = old.size() - (to - from) + text.size();
    if (size > static_cast<std::size_t>(kMaxLineBytes))
        throw std::length_error("line longer than kMaxLineBytes");
    const std::size_t oldSize = old.size();
    if (size + 1 > capacityOf(line)) {
        // A copy with room to grow: the next keys need no copy of the line.
        Entry grown = makeOwned({ old, line.lineBreak }, size + size / 2 + 1);
        grown.state = line.state;
        release(line);
        line = grown;
    }
    char* bytes = const_cast<char*>(line.text);
    std::memmove(bytes + from + text.size(), bytes + to, oldSize - to + 1); // with the NUL
    std::memcpy(bytes + from, text.data(), text.size());
    line.length = static_cast<std::uint32_t>(size);
    rescan(index + 1, index + 1);
}

void LineBuffer::SetHighlighter(TCustomHighlighter* highlighter)
{
    highlighter_ = highlighter;
    rescan(0, Count());
}

std::uint8_t LineBuffer::endState(int index) const
{
    highlighter_->SetRangeState(lines_[index].state);
    highlighter_->BeginLine(lines_[index].text, index);
    highlighter_->ScanToLineEnd();
    return static_cast<std::uint8_t>(highlighter_->GetRangeState());
}

void LineBuffer::rescan(int first, int settled)
{
    if (!highlighter_) {
        return; // plain text keeps no states
    }
    if (first == 0) {
        highlighter_->ResetRangeState();
        lines_[0].state = static_cast<std::uint8_t>(highlighter_->GetRangeState());
        first = 1;
    }
    for (int i = first; i < Count(); ++i) {
        const std::uint8_t state = endState(i - 1);
        if (i >= settled && lines_[i].state == state)
            return;
        lines_[i].state = state;
    }
}
