#include "LineLoader.h"

#include "TextPos.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr std::size_t kBlock = 64;
// The index is made for the lines the first megabyte promises, and grows by
// an eighth where the rest holds more; a large index grows and shrinks to its
// final size by remapping, not copying (LineIndex.h).
constexpr std::size_t kEstimateAfterBytes = std::size_t { 1 } << 20;

struct Breaks {
    std::uint64_t lf;
    std::uint64_t cr;
};

// Bit i of each stands for block[i] being an LF or a CR.
Breaks breaksIn(const char* block)
{
#if defined(__SSE2__)
    Breaks found { 0, 0 };
    for (std::size_t part = 0; part < 4; ++part) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * part));
        const auto bitsOf = [&](char c) {
            return std::uint64_t { static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(c)))) } << (16 * part);
        };
        found.lf |= bitsOf('\n');
        found.cr |= bitsOf('\r');
    }
    return found;
#else
    Breaks found { 0, 0 };
    for (std::size_t i = 0; i < kBlock; ++i) {
        found.lf |= std::uint64_t { block[i] == '\n' } << i;
        found.cr |= std::uint64_t { block[i] == '\r' } << i;
    }
    return found;
#endif
}

// Calls `onBlock` with the breaks of each block of 64 bytes from `from` to
// `to`, and the block's first byte's place; the last block is padded.
template <class OnBlock>
void forEachBlock(const char* base, std::size_t from, std::size_t to, OnBlock onBlock)
{
    char tail[kBlock] = {};
    for (std::size_t block = from; block < to; block += kBlock) {
        const std::size_t length = std::min(kBlock, to - block);
        const char* bytes = base + block;
        if (length < kBlock)
            bytes = static_cast<const char*>(std::memcpy(tail, bytes, length));
        onBlock(breaksIn(bytes), block);
    }
}

} // namespace

LineLoader::LineLoader(std::size_t segmentBytes)
    : segmentBytes_(segmentBytes)
{
}

// A buffer that grew holds a copy of the old one, whose breaks became NULs:
// they are put back, and the copy split afresh.
void LineLoader::startOver(char* data, std::size_t room)
{
    if (base_ && data != base_) {
        for (const LineSpan& line : text_.lines)
            if (line.lineBreak != LineBreak::None)
                data[static_cast<std::size_t>(line.text - base_) + line.length] = lineBreakBytes(line.lineBreak)[0];
    }
    base_ = data;
    room_ = room;
    hashed_ = lineStart_ = scanned_ = checked_ = 0;
    started_ = reserved_ = false;
    text_ = LoadedText {};
    text_.lines = LineIndex(data, room, segmentBytes_);
    text_.lineBreak = LineBreak::None; // until the first break
    hash_.emplace();
}

void LineLoader::Take(char* data, std::size_t size, std::size_t room)
{
    if (data != base_ || room != room_)
        startOver(data, room);
    take(size, false);
}

LoadedText LineLoader::Finish(std::unique_ptr<char[]> bytes, std::size_t size)
{
    if (bytes.get() != base_)
        startOver(bytes.get(), size + 1);
    take(size, true);
    if (lineStart_ < size || text_.lines.empty())
        addLine(size, LineBreak::None, size);
    checkEncoding();
    text_.lines.shrink_to_fit();
    base_[size] = '\0';
    if (text_.lineBreak == LineBreak::None)
        text_.lineBreak = platformLineBreak();
    text_.bytes = std::move(bytes);
    text_.size = size + 1;
    base_ = nullptr;
    return std::move(text_);
}

void LineLoader::take(std::size_t size, bool atEnd)
{
    hash_->Add({ base_ + hashed_, size - hashed_ });
    hashed_ = size;
    if (!started_) {
        if (size < kUtf8ByteOrderMark.size() && !atEnd)
            return; // the mark may yet come
        started_ = true;
        text_.byteOrderMark = std::string_view(base_, size).starts_with(kUtf8ByteOrderMark);
        lineStart_ = scanned_ = checked_ = text_.byteOrderMark ? kUtf8ByteOrderMark.size() : 0;
    }
    if (!reserved_)
        reserveFor(size);
    split(size, atEnd);
    checkEncoding();
}

// A line's break becomes its NUL once its bytes are hashed and its break
// known; a CR is known only with the byte after it, so one at the end of
// what has come waits for the next chunk.
void LineLoader::split(std::size_t size, bool atEnd)
{
    const std::size_t known = atEnd || size == 0 || base_[size - 1] != '\r' ? size : size - 1;
    forEachBlock(base_, scanned_, known, [&](Breaks breaks, std::size_t block) {
        for (std::uint64_t bits = breaks.lf | breaks.cr; bits; bits &= bits - 1) {
            const std::size_t at = block + static_cast<std::size_t>(std::countr_zero(bits));
            if (at < lineStart_)
                continue; // the LF of a CR LF
            if (base_[at] == '\n')
                addLine(at, LineBreak::Lf, at + 1);
            else if (at + 1 < size && base_[at + 1] == '\n')
                addLine(at, LineBreak::CrLf, at + 2);
            else
                addLine(at, LineBreak::Cr, at + 1);
        }
    });
    scanned_ = known;
}

// Every byte before a line's start is a whole line's, and a break is ASCII,
// so the lines are valid UTF-8 piece by piece just when they are as a whole.
// A piece that starts with the mark's bytes is checked past them, since
// detectEncoding would take it for a file's mark.
void LineLoader::checkEncoding()
{
    if (text_.encoding != Encoding::Utf8 || text_.byteOrderMark || lineStart_ <= checked_)
        return;
    std::string_view piece(base_ + checked_, lineStart_ - checked_);
    if (piece.starts_with(kUtf8ByteOrderMark))
        piece.remove_prefix(kUtf8ByteOrderMark.size());
    text_.encoding = detectEncoding(piece);
    checked_ = lineStart_;
}

void LineLoader::addLine(std::size_t end, LineBreak lineBreak, std::size_t next)
{
    const std::size_t length = end - lineStart_;
    if (length > static_cast<std::size_t>(kMaxLineBytes))
        throw std::length_error("line longer than kMaxLineBytes");
    LineIndex& lines = text_.lines;
    if (lines.size() == lines.capacity()) [[unlikely]]
        lines.reserve(lines.size() + lines.size() / 8 + 64);
    lines.AppendLoaded(lineStart_, static_cast<std::uint32_t>(length), lineBreak);
    if (text_.lineBreak == LineBreak::None)
        text_.lineBreak = lineBreak;
    if (lineBreak != LineBreak::None)
        base_[end] = '\0';
    lineStart_ = next;
}

// From the first megabyte: a CR LF file has as many CRs as LFs, others mostly one kind.
void LineLoader::reserveFor(std::size_t size)
{
    reserved_ = true;
    const std::size_t sample = std::min(size - lineStart_, kEstimateAfterBytes);
    std::size_t lf = 0;
    std::size_t cr = 0;
    forEachBlock(base_, lineStart_, lineStart_ + sample, [&](Breaks breaks, std::size_t) {
        lf += static_cast<std::size_t>(std::popcount(breaks.lf));
        cr += static_cast<std::size_t>(std::popcount(breaks.cr));
    });
    const double perByte = sample == 0 ? 0 : static_cast<double>(std::max(lf, cr)) / static_cast<double>(sample);
    text_.lines.reserve(static_cast<std::size_t>(perByte * static_cast<double>(room_)) + 64);
}
