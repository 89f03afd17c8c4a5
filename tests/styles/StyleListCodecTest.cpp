// The style-list file byte for byte: what the encoder writes, what the decoder
// takes back, and the limits a file can hold. Refused files are in SmartListViewFilesTest.

#include "StyleListCodec.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <string>

namespace {

// "5A 65 6C" as bytes.
std::string fromHex(const std::string& hex)
{
    std::istringstream in(hex);
    std::string bytes;
    // Reads into an unsigned number because reading into a char would take single characters
    // instead of hex values. The loop ends at the end of the text or at the first group that is
    // not hex.
    for (unsigned byte; in >> std::hex >> byte;)
        bytes.push_back(static_cast<char>(byte));
    return bytes;
}

std::string repeated(const std::string& bytes, int times)
{
    std::string all;
    for (int i = 0; i < times; ++i)
        all += bytes;
    return all;
}

// The first row of the HTML style as it starts out: the document background, white.
const StyleRow kBackgroundRow { "BackGround window", 0, { "", "", "", "", "16777215", "" } };

// The signature stands without a length or a closing zero; the item count follows it directly.
const std::string kSignatureBytes = fromHex("5A 65 6C 6B 6F");
// In order: 6 sub-items, image index 0, caption length 0x11 or 17, the caption, four empty texts,
// a text of 8 digits and one more empty text. Counts and lengths take two bytes, low byte first,
// and the image index four, which makes 45 bytes.
const std::string kBackgroundRecord = fromHex("06 00 00 00 00 00 11 00"
                                              " 42 61 63 6B 47 72 6F 75 6E 64 20 77 69 6E 64 6F 77"
                                              " 00 00 00 00 00 00 00 00 08 00 31 36 37 37 37 32 31 35 00 00");

TEST(StyleListCodec, WritesTheHtmlStyleLayoutByteForByte)
{
    const StyleRows rows(10, kBackgroundRow);
    const std::string bytes = encodeStyleList(rows);

    // 5 signature bytes, 2 for the count and 10 records of 45 come to 457, with nothing between or
    // after the records.
    EXPECT_EQ(bytes, kSignatureBytes + fromHex("0A 00") + repeated(kBackgroundRecord, 10));
    EXPECT_EQ(decodeStyleList(bytes), rows);
}

TEST(StyleListCodec, EmptyListIsSignatureAndZeroCount)
{
    EXPECT_EQ(encodeStyleList({}), fromHex("5A 65 6C 6B 6F 00 00"));
    // A list without rows is a valid result, distinct from the empty optional that stands for a
    // refused file.
    EXPECT_EQ(decodeStyleList(fromHex("5A 65 6C 6B 6F 00 00")), StyleRows {});
}

TEST(StyleListCodec, ImageIndexIsSignedLittleEndian)
{
    struct Case {
        std::int32_t image;
        const char* bytes;
    };
    const Case cases[] = {
        { -1, "FF FF FF FF" },
        { std::numeric_limits<std::int32_t>::min(), "00 00 00 80" },
        { std::numeric_limits<std::int32_t>::max(), "FF FF FF 7F" },
        { 0x01020304, "04 03 02 01" },
    };
    for (const Case& c : cases) {
        const StyleRows rows { { "", c.image, {} } };
        const std::string bytes = encodeStyleList(rows);
        // The leading 01 00 is the item count and the 00 00 after it the sub-item count; the
        // closing 00 00 is the empty caption. The four bytes between are the index: 0x01020304 is
        // stored as 04 03 02 01.
        EXPECT_EQ(bytes, kSignatureBytes + fromHex("01 00 00 00") + fromHex(c.bytes) + fromHex("00 00")) << c.image;
        EXPECT_EQ(decodeStyleList(bytes), rows) << c.image;
    }
}

TEST(StyleListCodec, RoundTripsEmptyTextsAndRowsWithoutSubItems)
{
    // Empty texts at the start, middle and end of the lists must keep their places, since
    // sub-items count by position. Bytes above 127 must come back unchanged.
    const StyleRows rows {
        { "", -1, {} },
        { "Space", std::numeric_limits<std::int32_t>::min(), { "", "", "" } },
        { "", 7, { "", "\xFF\x80 bytes above 127" } },
        { "No sub-items", 0, {} },
    };
    EXPECT_EQ(decodeStyleList(encodeStyleList(rows)), rows);
}

// Reading stops after the announced items, as far short of the end as it may be;
// a file that ends before them stays refused.
TEST(StyleListCodec, IgnoresBytesAfterTheLastItem)
{
    const StyleRows rows { kBackgroundRow };
    const std::string file = encodeStyleList(rows);
    // The added bytes include a zero, a new signature, a whole second list and a run longer than a
    // two-byte count can express. None of them may be taken for a further item.
    for (const std::string& after : { std::string(1, '\0'), std::string("Zelko"), file, std::string(70000, '\xFF') })
        EXPECT_EQ(decodeStyleList(file + after), rows) << after.size() << " bytes after";
    EXPECT_EQ(decodeStyleList(encodeStyleList({}) + file), StyleRows {});
    EXPECT_FALSE(decodeStyleList(file.substr(0, file.size() - 1)));
}

// The length still counts every byte, so the next text starts where it should.
TEST(StyleListCodec, TextsEndAtTheirFirstZeroByte)
{
    // The first caption announces 5 bytes and is read as "ab", yet all 5 are passed over. The next
    // text has length 2 and starts with a zero, so it is empty; then come "y" and the second item,
    // with no sub-items, image index 1 and the caption "z".
    const std::string bytes = kSignatureBytes + fromHex("02 00")
        + fromHex("02 00 00 00 00 00 05 00") + std::string("ab\0cd", 5) + fromHex("02 00 00 78") + fromHex("01 00 79")
        + fromHex("00 00 01 00 00 00 01 00 7A");
    const StyleRows expected { { "ab", 0, { "", "y" } }, { "z", 1, {} } };
    EXPECT_EQ(decodeStyleList(bytes), expected);
}

TEST(StyleListCodec, HoldsUpToTheLimitsAndRefusesToEncodeMore)
{
    struct Case {
        const char* what;
        // Builds a list in which only the tested count or length has the given size, so a failure
        // points to that one limit.
        StyleRows (*rows)(std::size_t size);
    };
    const Case cases[] = {
        { "items", [](std::size_t n) { return StyleRows(n); } },
        { "sub-items", [](std::size_t n) { return StyleRows { { "", 0, std::vector<std::string>(n) } }; } },
        { "caption bytes", [](std::size_t n) { return StyleRows { { std::string(n, 'c'), 0, {} } }; } },
        { "sub-item bytes", [](std::size_t n) { return StyleRows { { "", 0, { "", std::string(n, 's') } } }; } },
    };
    for (const Case& c : cases) {
        const StyleRows largest = c.rows(kStyleListLimit);
        EXPECT_EQ(decodeStyleList(encodeStyleList(largest)), largest) << c.what;
        // One more than the limit has to throw: a count or length cut to fit would give a file
        // that reads back as something else.
        EXPECT_THROW(encodeStyleList(c.rows(kStyleListLimit + 1)), std::length_error) << c.what;
    }
}

} // namespace
