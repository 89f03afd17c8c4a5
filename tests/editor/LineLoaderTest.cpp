// Splitting while reading: a text taken in chunks of any size, and one whose
// buffer moves half-way (a file that grew), ends as the text split at once.

#include "LineLoader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

// Feeds a text to a LineLoader piece by piece and demands the result that one splitText call
// gives. loadInChunks plays the reader: it fills a buffer chunk by chunk, may swap it for a larger
// one half-way, and gives it up in Finish. linesOf copies the lines out so that expectSame can
// compare two loaded texts by value. Both tests run the same table.
struct Line {
    std::string text;
    LineBreak lineBreak;
    friend bool operator==(const Line&, const Line&) = default;
};

std::vector<Line> linesOf(const LoadedText& loaded)
{
    std::vector<Line> lines;
    for (const LineSpan& line : loaded.lines) {
        // Holds for a last line without a break too, whose NUL lies one past the text.
        EXPECT_EQ(line.text[line.length], '\0');
        lines.push_back({ std::string(line.text, line.length), line.lineBreak });
    }
    return lines;
}

void expectSame(const LoadedText& found, const LoadedText& whole)
{
    EXPECT_EQ(linesOf(found), linesOf(whole));
    EXPECT_EQ(found.size, whole.size);
    EXPECT_EQ(found.encoding, whole.encoding);
    EXPECT_EQ(found.byteOrderMark, whole.byteOrderMark);
    EXPECT_EQ(found.lineBreak, whole.lineBreak);
    EXPECT_EQ(found.lines.capacity(), found.lines.size()) << "the index ends at its size";
}

// `text` taken `chunk` bytes at a time; with `moveAt`, the bytes move to a
// larger buffer there, their breaks as the loader left them.
LoadedText loadInChunks(const std::string& text, std::size_t chunk, std::size_t moveAt, std::uint64_t& hash)
{
    LineLoader loader(16);
    // The byte beyond the text is room for the NUL that ends a last line with no break.
    auto buffer = std::make_unique_for_overwrite<char[]>(text.size() + 1);
    std::size_t room = text.size() + 1;
    // An empty text skips the loop, so Finish runs without any Take before it.
    for (std::size_t size = 0; size < text.size();) {
        const std::size_t next = std::min(text.size(), size + chunk);
        std::memcpy(buffer.get() + size, text.data() + size, next - size);
        // True for the one chunk that reaches `moveAt`: with chunks of 5 and a move at 7, the
        // second, from 5 to 10. It is never true for npos.
        if (size < moveAt && next >= moveAt) {
            auto moved = std::make_unique_for_overwrite<char[]>(room + 100);
            // Copied from the old buffer, not from `text`, so bytes already taken keep what the
            // loader wrote over them.
            std::memcpy(moved.get(), buffer.get(), next);
            buffer = std::move(moved);
            room += 100;
        }
        size = next;
        // Take gets the count of all bytes so far, not the length of this chunk.
        loader.Take(buffer.get(), size, room);
    }
    LoadedText loaded = loader.Finish(std::move(buffer), text.size());
    hash = loader.Hash();
    return loaded;
}

const std::string kBom = "\xEF\xBB\xBF";

// clang-format off
const struct {
    const char* name;
    std::string text;
    // What the split must detect. A byte that is no UTF-8 makes the text Windows-1252, unless a
    // whole mark opens it.
    Encoding encoding;
} kTexts[] = {
    { "empty", "", Encoding::Utf8 },
    { "one line, no break", "abc", Encoding::Utf8 },
    { "every kind of break", "a\r\nb\rc\nd\n\re\r\r\n\nf", Encoding::Utf8 },
    { "a CR LF that a chunk may cut", std::string(63, 'x') + "\r\n" + std::string(64, 'y') + "\r\n", Encoding::Utf8 },
    { "lone CRs at the end", "a\r\r", Encoding::Utf8 },
    { "a mark and accents", kBom + "caf\xC3\xA9\n\xE2\x82\xAC\n", Encoding::Utf8 },
    { "a mark alone", kBom, Encoding::Utf8 },
    { "a mark's first bytes only", "\xEF\xBB", Encoding::Windows1252 },
    { "a mark, then bytes that are no UTF-8", kBom + "a\xFF\n", Encoding::Utf8 },
    { "UTF-8 a chunk may cut", std::string(62, 'a') + "\xE2\x82\xAC\xE2\x82\xAC\n\xF0\x9F\x98\x80", Encoding::Utf8 },
    { "a byte no UTF-8 has, late", std::string(200, 'a') + "\n" + "ok\n\xFF\n", Encoding::Windows1252 },
    { "a cut sequence at a line's end", "ok\n\xC3\nmore", Encoding::Windows1252 },
    { "a mark's bytes in a later line, then no UTF-8", "a\n" + kBom + "\xFF\n", Encoding::Windows1252 },
    { "NULs", "a\0b\n\0"s, Encoding::Utf8 },
    { "lines long and short around the estimate", std::string(1 << 20, 'L') + "\n" + [] { std::string s; for (int i = 0; i < 50000; ++i) s += "s\n"; return s; }(), Encoding::Utf8 },
};
// clang-format on

TEST(LineLoader, ChunksOfAnySizeEndAsTheWholeTextSplitAtOnce)
{
    for (const auto& c : kTexts) {
        SCOPED_TRACE(c.name);
        const LoadedText whole = splitText(c.text, 16);
        EXPECT_EQ(whole.encoding, c.encoding);
        // Around 64 the chunks cut the table's texts: 64 ends between the first CR and LF after 63
        // x's, 65 does so at the second pair (130 bytes), and 63 and 64 end inside the three-byte
        // character at byte 62. The largest takes each text in one go.
        for (const std::size_t chunk : { 1, 2, 3, 63, 64, 65, 4096, 1 << 22 }) {
            SCOPED_TRACE("chunks of " + std::to_string(chunk));
            std::uint64_t hash = 0;
            expectSame(loadInChunks(c.text, chunk, std::string::npos, hash), whole);
            EXPECT_EQ(hash, contentHash(c.text));
        }
    }
}

TEST(LineLoader, BytesThatMoveToALargerBufferAreSplitAfresh)
{
    for (const auto& c : kTexts) {
        SCOPED_TRACE(c.name);
        const LoadedText whole = splitText(c.text, 16);
        // A move at 1 comes before the first Take; one at the text's size comes with the last
        // chunk, after all earlier ones were split.
        for (const std::size_t moveAt : { std::size_t { 1 }, c.text.size() / 2, c.text.size() }) {
            SCOPED_TRACE("moved at " + std::to_string(moveAt));
            std::uint64_t hash = 0;
            expectSame(loadInChunks(c.text, 5, moveAt, hash), whole);
            EXPECT_EQ(hash, contentHash(c.text));
        }
    }
}

} // namespace
