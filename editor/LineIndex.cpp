/*
 * Keeps the lines as 64-bit entries in a gap buffer, where size() is the capacity less the gap, so
 * the two have to change together. An entry names a segment and an offset in it, or a slot of
 * records_ for a line that does not fit. Freed slots form a list that later lines take from first.
 * A change calls Reserve, which may throw, then Replace and Put, which rely on the room it made. A
 * block has to be added before its lines are put, or they take records.
 */
#include "LineIndex.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>
#include <utility>

LineIndex::LineIndex(const char* loaded, std::size_t size, std::size_t segmentBytes)
    : loaded_(loaded)
    , loadedSize_(size)
    , segmentShift_(static_cast<int>(std::bit_width(std::min(segmentBytes, kSegmentBytes))) - 1)
{
    // The table is still empty, so the block gets segments 0, 1, 2 and on, and an offset in it
    // equals its packed form. AppendLoaded relies on this.
    loadedPacked_ = AddBlock(loaded, size);
}

LineIndex::LineIndex(LineIndex&& other) noexcept { *this = std::move(other); }

LineIndex& LineIndex::operator=(LineIndex&& other) noexcept
{
    entries_ = std::move(other.entries_);
    // The counts go to zero along with the entries, so that `other` is left as an empty index.
    capacity_ = std::exchange(other.capacity_, 0);
    gapStart_ = std::exchange(other.gapStart_, 0);
    gapLength_ = std::exchange(other.gapLength_, 0);
    records_ = std::move(other.records_);
    other.records_.clear();
    freeRecord_ = std::exchange(other.freeRecord_, kNone);
    freeRecords_ = std::exchange(other.freeRecords_, 0);
    segments_ = std::move(other.segments_);
    other.segments_.clear();
    lastSegment_ = std::exchange(other.lastSegment_, kNoSegment);
    loaded_ = std::exchange(other.loaded_, nullptr);
    loadedSize_ = std::exchange(other.loadedSize_, 0);
    loadedPacked_ = std::exchange(other.loadedPacked_, false);
    // Packed offsets can only be read with the shift they were made with.
    segmentShift_ = other.segmentShift_;
    return *this;
}

std::uint64_t LineIndex::pack(std::uint64_t offset, std::uint32_t length, LineBreak lineBreak, std::uint8_t state)
{
    // Nothing is masked here: the offset must be below 2^40 and the length below 2^14, or they
    // would spill into the next field.
    return offset | std::uint64_t { state } << kStateShift | std::uint64_t { static_cast<std::uint8_t>(lineBreak) } << kBreakShift
        | std::uint64_t { length } << kLengthShift;
}

LineSpan LineIndex::operator[](std::size_t index) const
{
    const std::uint64_t entry = slot(index);
    const std::uint64_t offset = entry & kOffsetMask;
    const auto lineBreak = static_cast<LineBreak>(entry >> kBreakShift & 3);
    const auto state = static_cast<std::uint8_t>(entry >> kStateShift);
    const std::uint32_t length = lengthOf(entry);
    if (length == kLongLine) {
        const Record& record = records_[offset];
        return { record.text, record.length, lineBreak, state, record.owned };
    }
    // kNoText has to be ruled out before placeOf, as its segment number is past the end of the
    // table.
    return { offset == kNoText ? kNoLineText : placeOf(offset), length, lineBreak, state, false };
}

std::size_t LineIndex::RunFrom(std::size_t first, std::size_t count) const
{
    const std::uint64_t head = slot(first);
    const std::uint64_t segment = (head & kOffsetMask) >> segmentShift_;
    // The entry of an empty line of no text also ends here, since its segment number is beyond any
    // in the table.
    if (lengthOf(head) == kLongLine || segment >= segments_.size())
        return 1;                                              // a record's line, or an empty one of no text
    std::uint64_t end = (head & kOffsetMask) + lengthOf(head); // where its NUL is
    std::size_t run = 1;
    // The next line may start one or two bytes past `end`: after a line at 100 of length 5, 106
    // and 107 go on with the run and 108 ends it. A new segment ends it too, even within one
    // block.
    for (; run < count; ++run) {
        const std::uint64_t entry = slot(first + run);
        const std::uint64_t offset = entry & kOffsetMask;
        // Not past a gap: the bytes of deleted lines may lie between two lines.
        if (lengthOf(entry) == kLongLine || offset >> segmentShift_ != segment || offset <= end || offset > end + 2)
            break;
        end = offset + lengthOf(entry);
    }
    return run;
}

void LineIndex::SetState(std::size_t index, std::uint8_t state)
{
    // The state is in the entry even when the line has a record, so records need no change.
    std::uint64_t& entry = slot(index);
    entry = (entry & ~(std::uint64_t { 0xFF } << kStateShift)) | std::uint64_t { state } << kStateShift;
}

bool LineIndex::AddBlock(const char* start, std::size_t size)
{
    // Rounded up, and one segment even for an empty block: with segments of 256 MiB, 600 MiB take
    // three.
    const std::size_t needed = std::max<std::size_t>((size + segmentBytes() - 1) / segmentBytes(), 1);
    std::vector<std::uint16_t> free;
    for (std::uint16_t i = 0; i < segments_.size() && free.size() < needed; ++i)
        if (!segments_[i].start)
            free.push_back(i);
    // Checked before the table is touched, so a refused block leaves it as it was.
    if (segments_.size() + needed - free.size() > kSegments)
        return false;
    segments_.reserve(segments_.size() + needed - free.size());
    while (free.size() < needed) {
        free.push_back(static_cast<std::uint16_t>(segments_.size()));
        segments_.emplace_back();
    }
    const char* const end = start + size;
    for (std::size_t i = 0; i < needed; ++i) {
        const char* from = start + i * segmentBytes();
        // A segment bounds where lines start, not where they end: a line may run on into the next,
        // as the block's bytes are contiguous.
        segments_[free[i]] = { from, static_cast<std::size_t>(end - from) > segmentBytes() ? from + segmentBytes() : end };
    }
    return true;
}

void LineIndex::RemoveBlock(const char* start, const char* end) noexcept
{
    // Segments are emptied in place, not erased: the entries of other blocks hold segment numbers,
    // which must not shift. std::less orders pointers into unrelated blocks, which plain < need
    // not.
    for (Segment& segment : segments_)
        if (segment.start && !std::less<> {}(segment.start, start) && std::less<> {}(segment.start, end))
            segment = {};
    lastSegment_ = kNoSegment;
}

std::uint16_t LineIndex::segmentOf(const char* text) const
{
    const auto holds = [text](const Segment& segment) {
        return segment.start && !std::less<> {}(text, segment.start) && std::less<> {}(text, segment.end);
    };
    // Put looks a line up twice, in needsRecord and for its offset; the second time is answered
    // here.
    if (lastSegment_ != kNoSegment && holds(segments_[lastSegment_]))
        return lastSegment_;
    const auto found = std::find_if(segments_.begin(), segments_.end(), holds);
    if (found == segments_.end())
        return kNoSegment;
    lastSegment_ = static_cast<std::uint16_t>(found - segments_.begin());
    return lastSegment_;
}

bool LineIndex::needsRecord(const LineSpan& line) const
{
    // An entry has no bit for `owned`, and the length kLongLine itself is the sign of a record.
    if (line.owned || line.length >= kLongLine)
        return true;
    return line.text != kNoLineText && segmentOf(line.text) == kNoSegment;
}

void LineIndex::reserve(std::size_t lines)
{
    if (lines > capacity_)
        grow(lines, size());
}

void LineIndex::push_back(const LineSpan& line)
{
    Reserve(1, needsRecord(line) ? 1 : 0, size());
    moveGap(size());
    // Put reads the old entry to see whether it had a record, so the new slot needs a valid one
    // first, not whatever bytes the gap held.
    entries_[gapStart_++] = pack(kNoText, 0, LineBreak::Lf, 0);
    --gapLength_;
    Put(size() - 1, line);
}

void LineIndex::AppendLoaded(std::size_t offset, std::uint32_t length, LineBreak lineBreak)
{
    // The short way needs the gap at the end with room in it. Otherwise push_back grows the index
    // or moves the gap there, and later lines can take the short way again.
    if (!loadedPacked_ || length >= kLongLine || gapLength_ == 0 || gapStart_ != size()) [[unlikely]] {
        push_back({ loaded_ + offset, length, lineBreak });
        return;
    }
    entries_[gapStart_++] = pack(offset, length, lineBreak, 0);
    --gapLength_;
}

void LineIndex::Reserve(std::size_t more, std::size_t records, std::size_t at)
{
    if (gapLength_ < more) {
        const std::size_t needed = size() + more;
        // Growing by half keeps typing Return cheap; where that much is not to
        // be had, exactly what is needed may still be.
        try {
            grow(std::max(needed, capacity_ + capacity_ / 2), at);
        } catch (const std::bad_alloc&) {
            grow(needed, at);
        }
    }
    if (freeRecords_ < records) {
        // Free records are used first and only the rest needs room: with 10 records, 2 of them
        // free, and 5 asked for, there must be room for 13.
        const std::size_t needed = records_.size() + records - freeRecords_;
        if (needed > records_.capacity())
            records_.reserve(std::max(needed, records_.capacity() + records_.capacity() / 2));
    }
}

void LineIndex::FreeEntries::operator()(std::uint64_t* entries) const noexcept { std::free(entries); }

void LineIndex::grow(std::size_t capacity, std::size_t gapAt)
{
    moveGap(std::min(gapAt, size()));
    // When this fails the old memory is untouched and still owned by entries_, so the index stays
    // usable after the throw.
    void* grown = std::realloc(entries_.get(), capacity * sizeof(std::uint64_t));
    if (!grown)
        throw std::bad_alloc();
    (void)entries_.release();
    entries_.reset(static_cast<std::uint64_t*>(grown));
    // The entries behind the gap move to the new end. With capacity 8 and a gap of 1 at 3, growing
    // to 12 moves four entries from 4 to 8, and the gap becomes 5.
    const std::size_t after = capacity_ - gapStart_ - gapLength_;
    std::memmove(entries_.get() + capacity - after, entries_.get() + capacity_ - after, after * sizeof(std::uint64_t));
    // size() reads both members, so it has to be taken before capacity_ changes.
    gapLength_ = capacity - size();
    capacity_ = capacity;
}

void LineIndex::shrink_to_fit() noexcept
{
    const std::size_t lines = size();
    if (lines == capacity_ || lines == 0)
        return;
    // With the gap at the end, the part cut off holds no lines. If realloc fails, the larger
    // memory just stays in use.
    moveGap(lines);
    if (void* shrunk = std::realloc(entries_.get(), lines * sizeof(std::uint64_t))) {
        (void)entries_.release();
        entries_.reset(static_cast<std::uint64_t*>(shrunk));
        capacity_ = lines;
        gapLength_ = 0;
    }
}

void LineIndex::moveGap(std::size_t to) noexcept
{
    // An empty gap can be anywhere, so no entry has to move.
    if (gapLength_ == 0)
        gapStart_ = to;
    if (to == gapStart_)
        return;
    std::uint64_t* entries = entries_.get();
    // Only the entries between the old and the new place move: a gap of 4 going from 10 to 7 takes
    // entries 7 to 9 to 11 to 13.
    if (to < gapStart_)
        std::memmove(entries + to + gapLength_, entries + to, (gapStart_ - to) * sizeof *entries);
    else if (to > gapStart_)
        std::memmove(entries + gapStart_, entries + gapStart_ + gapLength_, (to - gapStart_) * sizeof *entries);
    gapStart_ = to;
}

void LineIndex::Replace(std::size_t first, std::size_t count, std::size_t added) noexcept
{
    // Put right behind the removed lines, the gap swallows them by starting earlier. Their entries
    // are not looked at, so a record one still had would not return to the free list; Put with a
    // line that needs none does that.
    moveGap(first + count);
    gapStart_ = first;
    gapLength_ += count;
    std::fill_n(entries_.get() + first, added, pack(kNoText, 0, LineBreak::Lf, 0));
    gapStart_ += added;
    gapLength_ -= added;
}

std::uint32_t LineIndex::takeRecord() noexcept
{
    if (freeRecord_ != kNone) {
        const std::uint32_t taken = freeRecord_;
        // A free record's length is the number of the next free one, so the list needs no memory
        // of its own.
        freeRecord_ = records_[taken].length;
        --freeRecords_;
        return taken;
    }
    records_.emplace_back(); // within the room Reserve made
    return static_cast<std::uint32_t>(records_.size() - 1);
}

void LineIndex::Put(std::size_t index, const LineSpan& line) noexcept
{
    std::uint64_t& entry = slot(index);
    const bool hadRecord = lengthOf(entry) == kLongLine;
    if (needsRecord(line)) {
        // A line that had a record keeps its slot, so only a line new to records takes one of
        // those Reserve provided for.
        const std::uint32_t record = hadRecord ? static_cast<std::uint32_t>(entry & kOffsetMask) : takeRecord();
        records_[record] = { line.text, line.length, line.owned };
        entry = pack(record, kLongLine, line.lineBreak, line.state);
        return;
    }
    if (hadRecord) {
        const auto freed = static_cast<std::uint32_t>(entry & kOffsetMask);
        records_[freed] = { nullptr, freeRecord_, false };
        freeRecord_ = freed;
        ++freeRecords_;
    }
    std::uint64_t offset = kNoText;
    if (line.text != kNoLineText) {
        const std::uint16_t segment = segmentOf(line.text);
        offset = std::uint64_t { segment } << segmentShift_ | static_cast<std::uint64_t>(line.text - segments_[segment].start);
    }
    entry = pack(offset, line.length, line.lineBreak, line.state);
}
