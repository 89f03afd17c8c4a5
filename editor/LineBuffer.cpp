#include "LineBuffer.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr const char* kEmptyLine = "";

} // namespace

LineBuffer::LineBuffer() { lines_.push_back({ kEmptyLine, 0, false, 0 }); }

LineBuffer::~LineBuffer()
{
    for (Entry& entry : lines_)
        release(entry);
}

LineBuffer::Entry LineBuffer::makeOwned(std::string_view text)
{
    if (text.empty())
        return { kEmptyLine, 0, false, 0 };
    char* block = new char[text.size() + 1];
    std::memcpy(block, text.data(), text.size());
    block[text.size()] = '\0';
    return { block, static_cast<std::uint32_t>(text.size()), true, 0 };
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
        lines_.push_back({ storage.get() + span.offset, span.length, false, 0 });
    if (lines_.empty())
        lines_.push_back({ kEmptyLine, 0, false, 0 });
    storage_ = std::move(storage);
    rescan(0, Count());
}

void LineBuffer::Clear()
{
    for (Entry& entry : lines_)
        release(entry);
    lines_.assign(1, { kEmptyLine, 0, false, 0 });
    storage_.reset();
    rescan(0, 1);
}

void LineBuffer::SetLine(int index, std::string_view text)
{
    Entry replacement = makeOwned(text);
    replacement.state = lines_[index].state;
    release(lines_[index]);
    lines_[index] = replacement;
    rescan(index + 1, index + 1);
}

void LineBuffer::InsertLines(int at, std::span<const std::string_view> texts)
{
    std::vector<Entry> entries;
    entries.reserve(texts.size());
    for (std::string_view text : texts)
        entries.push_back(makeOwned(text));
    lines_.insert(lines_.begin() + at, entries.begin(), entries.end());
    const int settled = at + static_cast<int>(texts.size());
    rescan(at, settled);
}

void LineBuffer::EraseLines(int first, int count)
{
    for (int i = first; i < first + count; ++i)
        release(lines_[i]);
    lines_.erase(lines_.begin() + first, lines_.begin() + first + count);
    if (lines_.empty()) {
        lines_.push_back({ kEmptyLine, 0, false, 0 });
        rescan(0, 1);
        return;
    }
    rescan(first, first);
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
