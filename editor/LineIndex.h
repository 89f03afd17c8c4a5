#pragma once
// Where each line of a document is, in 8 bytes a line: its bytes' place in a
// block of lines (the loaded text, a pasted block), its length, its break and
// its range state, packed together, so that a file of short lines costs little
// more than its bytes. A place is a segment of kSegmentBytes of a block, from a
// table, and an offset in it. A line the packed form cannot hold (one of
// kLongLine bytes or more, an owned one, one in no block that has segments)
// keeps a record beside.
//
// The entries leave a gap where the last change was: inserting lines there, as
// typing Return does, moves no other entry; a change elsewhere moves those
// between.
//
// Reads and the vector-like making (reserve, push_back) are for the loader;
// the line buffer changes the lines through Reserve, Replace and Put, which
// allocate nothing once Reserve has made room.

#include "LineSpan.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string_view>
#include <vector>

class LineIndex {
public:
    // Lines of kLongLine bytes or more keep a record beside.
    static constexpr std::uint32_t kLongLine = (1u << 14) - 1;

    // Each segment of a block covers this many of its bytes.
    static constexpr std::size_t kSegmentBytes = std::size_t { 1 } << 28;

    LineIndex() = default;
    // With `loaded` (of `size` bytes) as a block; tests give small segments
    // (a power of two), so that small texts take the paths of large ones.
    LineIndex(const char* loaded, std::size_t size, std::size_t segmentBytes = kSegmentBytes);
    LineIndex(LineIndex&& other) noexcept;
    LineIndex& operator=(LineIndex&& other) noexcept;
    ~LineIndex() = default;

    std::size_t size() const { return capacity_ - gapLength_; }
    bool empty() const { return size() == 0; }
    std::size_t capacity() const { return capacity_; }
    // The line, with `owned` as it was put.
    LineSpan operator[](std::size_t index) const;
    LineSpan back() const { return (*this)[size() - 1]; }
    std::uint8_t State(std::size_t index) const { return static_cast<std::uint8_t>(slot(index) >> kStateShift); }
    void SetState(std::size_t index, std::uint8_t state);
    // The line's bytes: what search and painting read, for every line.
    std::string_view View(std::size_t index) const
    {
        const std::uint64_t entry = slot(index);
        const std::uint32_t length = lengthOf(entry);
        const std::uint64_t offset = entry & kOffsetMask;
        if (length == kLongLine) [[unlikely]]
            return { records_[offset].text, records_[offset].length };
        return { offset == kNoText ? kNoLineText : placeOf(offset), length };
    }
    std::uint32_t Length(std::size_t index) const { return static_cast<std::uint32_t>(View(index).size()); }
    const char* Text(std::size_t index) const { return View(index).data(); }
    // How many lines from `first` on (at least one, at most `count`) lie in
    // one block one after the other, each right past the NUL of the one
    // before (or past the LF of its CR LF): the bytes from the first's start
    // to the last's end hold each whole and little else, so a scan of them
    // finds what scans of each line find, and no more than a break between.
    std::size_t RunFrom(std::size_t first, std::size_t count) const;

    // Room for `lines` lines in all.
    void reserve(std::size_t lines);
    // No room but for the lines there are: what a loader leaves once done.
    void shrink_to_fit() noexcept;
    void push_back(const LineSpan& line);
    // The next line of the block given at construction, `offset` bytes into
    // it: what a loader adds, line after line.
    void AppendLoaded(std::size_t offset, std::uint32_t length, LineBreak lineBreak);

    // Room for `more` lines more, and for `records` lines that need a record;
    // `at` is where they go (a grown index has its gap there).
    void Reserve(std::size_t more, std::size_t records, std::size_t at);
    // Makes lines first .. first + count - 1, released, into `added` empty lines.
    void Replace(std::size_t first, std::size_t count, std::size_t added) noexcept;
    // Puts `line` at `index`; the text there before is the caller's to let go.
    void Put(std::size_t index, const LineSpan& line) noexcept;
    // Lines in the block of `size` bytes at `start` can be held packed from
    // here on; false when the segment table is full (they then keep records).
    bool AddBlock(const char* start, std::size_t size);
    // The block is gone: no line is in it any more.
    void RemoveBlock(const char* start, const char* end) noexcept;
    std::size_t LoadedSize() const { return loadedSize_; } // of the block given at construction

    class Iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = LineSpan;
        using difference_type = std::ptrdiff_t;
        Iterator(const LineIndex* index, std::size_t at)
            : index_(index)
            , at_(at)
        {
        }
        LineSpan operator*() const { return (*index_)[at_]; }
        Iterator& operator++()
        {
            ++at_;
            return *this;
        }
        bool operator==(const Iterator& other) const { return at_ == other.at_; }

    private:
        const LineIndex* index_;
        std::size_t at_;
    };
    Iterator begin() const { return { this, 0 }; }
    Iterator end() const { return { this, size() }; }

private:
    // An entry: the segment and the offset in it (or the record's number) in
    // the low 40 bits, then the state, the break and the length (kLongLine:
    // the line has a record).
    static constexpr int kSegmentShift = 28;
    static constexpr int kStateShift = 40;
    static constexpr int kBreakShift = 48;
    static constexpr int kLengthShift = 50;
    static constexpr std::uint64_t kOffsetMask = (std::uint64_t { 1 } << kStateShift) - 1;
    static constexpr std::uint64_t kNoText = kOffsetMask;                                 // an empty line of no text: ""
    static constexpr std::uint16_t kSegments = (1u << (kStateShift - kSegmentShift)) - 1; // the last stands for kNoText
    static constexpr std::uint16_t kNoSegment = kSegments;

    struct Segment {
        const char* start = nullptr; // nullptr: free
        const char* end = nullptr;
    };

    struct Record {
        const char* text; // nullptr: free, `length` the next free record
        std::uint32_t length;
        bool owned;
    };

    std::uint64_t& slot(std::size_t index) { return entries_[index < gapStart_ ? index : index + gapLength_]; }
    std::uint64_t slot(std::size_t index) const { return entries_[index < gapStart_ ? index : index + gapLength_]; }
    static std::uint64_t pack(std::uint64_t offset, std::uint32_t length, LineBreak lineBreak, std::uint8_t state);
    static std::uint32_t lengthOf(std::uint64_t entry) { return static_cast<std::uint32_t>(entry >> kLengthShift); }
    std::uint16_t segmentOf(const char* text) const;
    std::size_t segmentBytes() const { return std::size_t { 1 } << segmentShift_; }
    const char* placeOf(std::uint64_t offset) const
    {
        return segments_[offset >> segmentShift_].start + (offset & (segmentBytes() - 1));
    }
    bool needsRecord(const LineSpan& line) const;
    void grow(std::size_t capacity, std::size_t gapAt);
    void moveGap(std::size_t to) noexcept;
    std::uint32_t takeRecord() noexcept;

    struct FreeEntries {
        void operator()(std::uint64_t* entries) const noexcept;
    };
    // From malloc, so that realloc resizes a large index by remapping its pages rather than copying them.
    std::unique_ptr<std::uint64_t[], FreeEntries> entries_;
    std::size_t capacity_ = 0;
    std::size_t gapStart_ = 0;
    std::size_t gapLength_ = 0;
    std::vector<Record> records_;
    std::uint32_t freeRecord_ = kNone; // the first free record
    std::size_t freeRecords_ = 0;
    std::vector<Segment> segments_;
    mutable std::uint16_t lastSegment_ = kNoSegment; // the one found last: the next line is mostly in it
    const char* loaded_ = nullptr;                   // the block given at construction
    std::size_t loadedSize_ = 0;
    bool loadedPacked_ = false;        // it has the first segments, in order: an offset in it is its packed place
    int segmentShift_ = kSegmentShift; // a segment's bytes: 1 << segmentShift_

    static constexpr std::uint32_t kNone = 0xFFFFFFFF;
};
