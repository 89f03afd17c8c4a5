#include "LineBuffer.h"

#include "LineSplit.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <numeric>
#include <stdexcept>

LineBuffer::LineBuffer() { lines_.push_back(emptyLine(platformLineBreak())); }

LineBuffer::~LineBuffer() { release(0, Count()); }

namespace {

// In front of an owned line's bytes: how many bytes its block has for them.
using Capacity = std::size_t;

char* blockOf(const char* text) { return const_cast<char*>(text) - sizeof(Capacity); }

std::size_t sizeOf(std::span<const std::string_view> pieces)
{
    return std::accumulate(pieces.begin(), pieces.end(), std::size_t { 0 }, [](std::size_t size, std::string_view piece) { return size + piece.size(); });
}

bool holdsBreak(std::span<const std::string_view> pieces)
{
    return std::any_of(pieces.begin(), pieces.end(), [](std::string_view piece) { return piece.find_first_of("\r\n") != std::string_view::npos; });
}

void copy(char* to, std::span<const std::string_view> pieces)
{
    for (std::string_view piece : pieces) {
        std::memcpy(to, piece.data(), piece.size());
        to += piece.size();
    }
}

void checkLength(std::size_t length)
{
    if (length > static_cast<std::size_t>(kMaxLineBytes))
        throw std::length_error("line longer than kMaxLineBytes");
}

// The break that starts at `at`, before `end`.
LineBreak breakAt(const char* at, const char* end)
{
    if (*at == '\n')
        return LineBreak::Lf;
    return at + 1 < end && at[1] == '\n' ? LineBreak::CrLf : LineBreak::Cr;
}

// A lone CR followed by an empty line's lone LF reads back as one CR LF, so
// such an empty line ends in CR LF: what is on screen is what a reader sees.
LineBreak keptApart(LineBreak before, std::size_t length, LineBreak lineBreak)
{
    return before == LineBreak::Cr && length == 0 && lineBreak == LineBreak::Lf ? LineBreak::CrLf : lineBreak;
}

bool endsInBreak(std::string_view text) { return !text.empty() && (text.back() == '\n' || text.back() == '\r'); }

struct LineCount {
    int all;
    std::size_t longOnes; // of LineIndex::kLongLine bytes or more: each needs a record
};

// How many lines a text in exact form holds; refuses one longer than kMaxLineBytes.
LineCount linesOf(std::string_view text)
{
    LineCount lines { endsInBreak(text) ? 1 : 0, 0 }; // the empty line after a last break
    forEachLine(text, [&lines](std::string_view line) {
        checkLength(line.size());
        ++lines.all;
        lines.longOnes += line.size() >= LineIndex::kLongLine ? 1u : 0u;
    });
    return lines;
}

// Calls onLine(text, length, break) for each line of `bytes` (exact form, a
// NUL after them), the last ending in `lastBreak`, and makes each line's
// break its NUL once the splitter has gone past it.
template <class OnLine>
void splitInPlace(char* bytes, std::size_t size, LineBreak lastBreak, OnLine onLine)
{
    const char* const end = bytes + size;
    char* previousEnd = nullptr;
    forEachLine({ bytes, size }, [&](std::string_view line) {
        if (previousEnd)
            *previousEnd = '\0';
        char* const after = bytes + (line.data() - bytes) + line.size();
        onLine(line.data(), line.size(), after == end ? lastBreak : breakAt(after, end));
        previousEnd = after;
    });
    // A text that ends in a break has an empty line after it.
    if (previousEnd != end) {
        *previousEnd = '\0';
        onLine(end, 0, lastBreak);
    }
}

} // namespace

LineBuffer::Entry LineBuffer::makeOwned(std::span<const std::string_view> pieces, LineBreak lineBreak, std::size_t capacity)
{
    const std::size_t size = sizeOf(pieces);
    if (size == 0 && capacity == 0)
        return emptyLine(lineBreak);
    checkLength(size);
    capacity = std::max(capacity, size + 1);
    auto block = std::make_unique_for_overwrite<char[]>(sizeof(Capacity) + capacity);
    std::memcpy(block.get(), &capacity, sizeof(Capacity));
    char* text = block.get() + sizeof(Capacity);
    copy(text, pieces);
    text[size] = '\0';
    block.release(); // the line's own from here on: release() frees it
    return { text, static_cast<std::uint32_t>(size), lineBreak, 0, true };
}

std::size_t LineBuffer::capacityOf(const Entry& entry)
{
    if (!entry.owned)
        return 0;
    Capacity capacity;
    std::memcpy(&capacity, blockOf(entry.text), sizeof(Capacity));
    return capacity;
}

LineBuffer::Blocks::iterator LineBuffer::sharedBlockOf(const char* text)
{
    auto block = blocks_.upper_bound(text);
    if (block == blocks_.begin())
        return blocks_.end();
    --block;
    return holds(*block, text) ? block : blocks_.end();
}

bool LineBuffer::holds(const Blocks::value_type& block, const char* text)
{
    return !std::less<> {}(text, block.first) && std::less<> {}(text, block.second.end);
}

void LineBuffer::releaseText(const Entry& line) noexcept
{
    if (line.owned) {
        std::unique_ptr<char[]>(blockOf(line.text)).reset();
        return;
    }
    const auto block = sharedBlockOf(line.text);
    if (block != blocks_.end())
        dropLine(block);
}

bool LineBuffer::dropLine(Blocks::iterator block) noexcept
{
    if (--block->second.lines > 0)
        return false;
    lines_.RemoveBlock(block->first, block->second.end);
    blocks_.erase(block);
    return true;
}

void LineBuffer::release(int first, int count) noexcept
{
    // Neighbouring lines mostly share a block: it is looked up once for them.
    auto block = blocks_.end();
    for (int i = first; i < first + count; ++i) {
        const Entry line = entry(i);
        if (line.owned) {
            releaseText(line);
        } else if (line.text != kNoLineText) {
            if (block == blocks_.end() || !holds(*block, line.text))
                block = sharedBlockOf(line.text);
            if (block != blocks_.end() && dropLine(block))
                block = blocks_.end();
        }
        lines_.Put(static_cast<std::size_t>(i), emptyLine(line.lineBreak));
    }
}

void LineBuffer::Adopt(std::unique_ptr<char[]> storage, LineIndex lines)
{
    if (lines.empty()) {
        release(0, Count());
        lines_.Replace(0, lines_.size(), 0);
        lines_.push_back(emptyLine(LineBreak::None)); // within the old index: it always has a line
    } else {
        const char* end = storage.get() + lines.LoadedSize();
        blocks_.try_emplace(storage.get(), SharedBlock { nullptr, end, lines.size() }).first->second.bytes = std::move(storage);
        release(0, Count());
        lines_ = std::move(lines); // the old index goes
    }
    forgetStates();
}

void LineBuffer::Clear()
{
    // A fresh index, so that the lines' memory goes too; made before anything changes.
    LineIndex fresh;
    fresh.push_back(emptyLine(lines_.back().lineBreak));
    release(0, Count());
    lines_ = std::move(fresh);
    forgetStates();
}

void LineBuffer::SetLine(int index, TextLine line)
{
    const std::string_view piece[] = { line.text };
    placeOne(index, 1, makeOwned(piece, line.lineBreak));
}

void LineBuffer::InsertLines(int at, std::span<const TextLine> lines)
{
    if (lines.empty())
        return;
    for (const TextLine& line : lines)
        checkLength(line.text.size());
    std::string text;
    for (const TextLine& line : lines.first(lines.size() - 1)) {
        text += line.text;
        text += lineBreakBytes(line.lineBreak);
    }
    text += lines.back().text;
    const std::string_view pieces[] = { text };
    ReplaceLines(at, 0, pieces, lines.back().lineBreak);
}

void LineBuffer::EraseLines(int first, int count)
{
    place(first, count, 0, [](auto&&) {});
}

LineBreak LineBuffer::ReplaceLines(int first, int count, std::span<const std::string_view> pieces, LineBreak lastBreak)
{
    if (pieces.empty())
        return place(first, count, 0, [](auto&&) {});
    if (!holdsBreak(pieces))
        return placeOne(first, count, makeOwned(pieces, lastBreak));
    // Several lines: one block, each break's first byte made its line's NUL.
    const std::size_t size = sizeOf(pieces);
    auto bytes = std::make_unique_for_overwrite<char[]>(size + 1);
    copy(bytes.get(), pieces);
    bytes[size] = '\0';
    const LineCount lines = linesOf({ bytes.get(), size });
    const int added = lines.all;
    const auto block = blocks_.try_emplace(bytes.get(), SharedBlock { nullptr, bytes.get() + size + 1, static_cast<std::size_t>(added) }).first;
    try {
        const bool packed = lines_.AddBlock(bytes.get(), size + 1);
        lines_.Reserve(static_cast<std::size_t>(std::max(added - count, 0)), packed ? lines.longOnes : static_cast<std::size_t>(added),
            static_cast<std::size_t>(first) + static_cast<std::size_t>(count));
    } catch (...) {
        lines_.RemoveBlock(bytes.get(), bytes.get() + size + 1);
        blocks_.erase(block);
        throw;
    }
    char* const text = bytes.get();
    block->second.bytes = std::move(bytes);
    return place(first, count, added, [&](const auto& put) {
        splitInPlace(text, size, lastBreak, [&](const char* line, std::size_t length, LineBreak lineBreak) {
            put({ line, static_cast<std::uint32_t>(length), lineBreak });
        });
    });
}

LineBreak LineBuffer::placeOne(int first, int count, Entry line)
{
    try {
        lines_.Reserve(count == 0 ? 1 : 0, 1, static_cast<std::size_t>(first) + static_cast<std::size_t>(count));
    } catch (...) {
        releaseText(line);
        throw;
    }
    return place(first, count, 1, [&](const auto& put) { put(line); });
}

template <class Fill>
LineBreak LineBuffer::place(int first, int count, int added, Fill fill) noexcept
{
    const LineBreak last = lines_.back().lineBreak; // the last replaced, when every line goes
    const std::uint8_t state = first < Count() ? lines_.State(static_cast<std::size_t>(first)) : 0;
    LineBreak before = first > 0 ? BreakAfter(first - 1) : LineBreak::None;
    release(first, count);
    lines_.Replace(static_cast<std::size_t>(first), static_cast<std::size_t>(count), static_cast<std::size_t>(added));
    if (lines_.empty())
        lines_.push_back(emptyLine(last)); // within the old index
    int at = first;
    fill([&](Entry line) {
        line.lineBreak = keptApart(before, line.length, line.lineBreak);
        before = line.lineBreak;
        lines_.Put(static_cast<std::size_t>(at++), line);
    });
    const bool keepsFirst = count > 0 && added > 0; // the first line's start state stays
    if (keepsFirst)
        lines_.SetState(static_cast<std::size_t>(first), state);
    rescan(keepsFirst ? first + 1 : first, first, count, added);
    return added > 0 ? BreakAfter(first + added - 1) : last;
}

void LineBuffer::SpliceLine(int index, std::size_t from, std::size_t to, std::string_view text)
{
    Entry line = entry(index);
    const std::string_view old = Line(index);
    const std::size_t size = old.size() - (to - from) + text.size();
    checkLength(size);
    const std::size_t oldSize = old.size();
    if (size + 1 > capacityOf(line)) {
        // A copy with room to grow: the next keys need no copy of the line.
        lines_.Reserve(0, 1, static_cast<std::size_t>(index));
        Entry grown = makeOwned(std::span(&old, 1), line.lineBreak, size + size / 2 + 1);
        grown.state = line.state;
        release(index, 1);
        line = grown;
    }
    char* bytes = const_cast<char*>(line.text);
    std::memmove(bytes + from + text.size(), bytes + to, oldSize - to + 1); // with the NUL
    std::memcpy(bytes + from, text.data(), text.size());
    line.length = static_cast<std::uint32_t>(size);
    lines_.Put(static_cast<std::size_t>(index), line);
    rescan(index + 1, index, 1, 1);
}

void LineBuffer::SetHighlighter(TCustomHighlighter* highlighter)
{
    highlighter_ = highlighter;
    forgetStates();
}

std::uintptr_t LineBuffer::StartState(int index) const
{
    if (highlighter_ && index >= known_)
        computeStates(index + 1);
    return lines_.State(static_cast<std::size_t>(index));
}

void LineBuffer::AdvanceStates(std::chrono::steady_clock::time_point deadline)
{
    // The clock is read after a batch of lines: read after every short line,
    // it would cost about as much as the scan.
    constexpr std::size_t kBatchBytes = std::size_t { 16 } << 10;
    constexpr int kBatchLines = 256;
    while (!StatesKnown()) {
        int end = known_;
        for (std::size_t bytes = 0; end < Count() && end - known_ < kBatchLines && bytes < kBatchBytes; ++end)
            bytes += end > 0 ? lines_.Length(static_cast<std::size_t>(end - 1)) : 0;
        computeStates(end);
        if (std::chrono::steady_clock::now() >= deadline)
            return;
    }
}

// The order of calls is the one every reader of a line's tokens relies on.
std::uint8_t LineBuffer::freshState(int index) const
{
    if (index == 0) {
        highlighter_->ResetRangeState();
        return static_cast<std::uint8_t>(highlighter_->GetRangeState());
    }
    const auto before = static_cast<std::size_t>(index - 1);
    highlighter_->SetRangeState(lines_.State(before));
    highlighter_->BeginLine(lines_.Text(before), index - 1);
    highlighter_->ScanToLineEnd();
    return static_cast<std::uint8_t>(highlighter_->GetRangeState());
}

void LineBuffer::computeStates(int end) const
{
    for (; known_ < end; ++known_)
        lines_.SetState(static_cast<std::size_t>(known_), freshState(known_));
}

void LineBuffer::rescan(int from, int first, int count, int added)
{
    if (!highlighter_ || known_ <= from)
        return; // no state known past `from` has changed
    // The old lines after the change keep their states; those that were known still are.
    const int frontier = known_ > first + count ? known_ + added - count : from;
    const int settled = first + added;
    for (int i = from; i < frontier; ++i) {
        const std::uint8_t state = freshState(i);
        if (i >= settled && lines_.State(static_cast<std::size_t>(i)) == state)
            break;
        lines_.SetState(static_cast<std::size_t>(i), state);
    }
    known_ = frontier;
}
