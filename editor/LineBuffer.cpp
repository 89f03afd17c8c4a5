#include "LineBuffer.h"

#include <algorithm>
#include <cstring>

LineBuffer::LineBuffer() { lines_.push_back(emptyLine(platformLineBreak())); }

LineBuffer::~LineBuffer()
{
    for (Entry& entry : lines_)
        release(entry);
}

LineBuffer::Entry LineBuffer::makeOwned(TextLine line)
{
    if (line.text.empty())
        return emptyLine(line.lineBreak);
    char* block = new char[line.text.size() + 1];
    std::memcpy(block, line.text.data(), line.text.size());
    block[line.text.size()] = '\0';
    return { block, static_cast<std::uint32_t>(line.text.size()), true, 0, line.lineBreak };
}

void LineBuffer::release(Entry& entry)
{
    if (entry.owned)
        delete[] entry.text;
    entry.owned = false;
}

void LineBuffer::Adopt(std::unique_ptr<char[]> storage, std::span<const LineSpan> lines)
{
    for (Entry& entry : lines_)
        release(entry);
    lines_.clear();
    lines_.reserve(std::max<std::size_t>(lines.size(), 1));
    for (const LineSpan& span : lines)
        lines_.push_back({ storage.get() + span.offset, span.length, false, 0, span.lineBreak });
    if (lines_.empty())
        lines_.push_back(emptyLine(LineBreak::None));
    storage_ = std::move(storage);
    rescan(0, Count());
}

void LineBuffer::Clear()
{
    const LineBreak last = lines_.back().lineBreak;
    for (Entry& entry : lines_)
        release(entry);
    lines_.assign(1, emptyLine(last));
    storage_.reset();
    rescan(0, 1);
}

void LineBuffer::SetLine(int index, TextLine line)
{
    Entry replacement = makeOwned(line);
    replacement.state = lines_[index].state;
    release(lines_[index]);
    lines_[index] = replacement;
    rescan(index + 1, index + 1);
}

void LineBuffer::InsertLines(int at, std::span<const TextLine> lines)
{
    std::vector<Entry> entries;
    entries.reserve(lines.size());
    for (const TextLine& line : lines)
        entries.push_back(makeOwned(line));
    lines_.insert(lines_.begin() + at, entries.begin(), entries.end());
    const int settled = at + static_cast<int>(lines.size());
    rescan(at, settled);
}

void LineBuffer::EraseLines(int first, int count)
{
    const LineBreak last = lines_.back().lineBreak; // the last erased, when every line goes
    for (int i = first; i < first + count; ++i)
        release(lines_[i]);
    lines_.erase(lines_.begin() + first, lines_.begin() + first + count);
    if (lines_.empty()) {
        lines_.push_back(emptyLine(last));
        rescan(0, 1);
        return;
    }
    rescan(first, first);
}

void LineBuffer::ReplaceLines(int first, int count, std::span<const TextLine> lines)
{
    const int added = static_cast<int>(lines.size());
    std::vector<Entry> entries;
    try {
        entries.reserve(lines.size());
        for (const TextLine& line : lines)
            entries.push_back(makeOwned(line));
        const std::size_t needed = lines_.size() + static_cast<std::size_t>(std::max(added - count, 0));
        if (needed > lines_.capacity())
            lines_.reserve(std::max(needed, 2 * lines_.capacity()));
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
