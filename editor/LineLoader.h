#pragma once
// Splitting a file into lines while it is read, chunk by chunk: each chunk is
// hashed, split and checked for its encoding right after it arrives, while
// its bytes are still in the cache, so that a load reads the memory once.

#include "FileIdentity.h"
#include "TextFile.h"

#include <cstddef>
#include <memory>
#include <optional>

class LineLoader {
public:
    explicit LineLoader(std::size_t segmentBytes = LineIndex::kSegmentBytes);

    // The first `size` bytes of `data`, a buffer of `room` bytes, have been
    // read. A buffer that moved or changed its room (a file that grew while
    // it was read) is taken from its start again.
    void Take(char* data, std::size_t size, std::size_t room);
    // The text ended with the bytes taken last, and `bytes` is their buffer,
    // with a byte to spare after them. Throws std::length_error for a line
    // longer than kMaxLineBytes (so does Take).
    LoadedText Finish(std::unique_ptr<char[]> bytes, std::size_t size);
    // Of every byte taken, break bytes included.
    std::uint64_t Hash() const { return hash_ ? hash_->Hash() : contentHash({}); }

private:
    void startOver(char* data, std::size_t room);
    // Hashes and splits what came since the last time, up to `size`.
    void take(std::size_t size, bool atEnd);
    // Splits off every line whose break is known, up to `size`.
    void split(std::size_t size, bool atEnd);
    void checkEncoding();
    void addLine(std::size_t end, LineBreak lineBreak, std::size_t next);
    // Room in the index for the lines that the first of `size` bytes promise.
    void reserveFor(std::size_t size);

    std::size_t segmentBytes_;
    char* base_ = nullptr;
    std::size_t room_ = 0;
    std::size_t hashed_ = 0;    // bytes hashed: every byte taken
    std::size_t lineStart_ = 0; // where the line being split starts
    std::size_t scanned_ = 0;   // bytes looked at for breaks
    std::size_t checked_ = 0;   // bytes checked for their encoding, up to a line start
    bool started_ = false;      // the byte-order mark is looked at
    bool reserved_ = false;     // the index has room for the lines estimated
    LoadedText text_;
    std::optional<ContentHasher> hash_; // made afresh with each start
};
