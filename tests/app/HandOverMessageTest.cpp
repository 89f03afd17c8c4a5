// The message that hands a second start's files over: paths keep their bytes
// and carets their places,
// a message read in pieces waits for the rest, and anything else is refused.

#include "HandOverMessage.h"

#include <gtest/gtest.h>

#include <climits>

#include <string>
#include <vector>

namespace {

using State = DecodedHandOver::State;
using Files = std::vector<FileToOpen>;

// Highest byte first, each cast keeping the low eight bits of its shift: 70001, which is 0x11171,
// gives the bytes 00 01 11 71.
std::string bigEndian(std::size_t length)
{
    return { static_cast<char>(length >> 24), static_cast<char>(length >> 16), static_cast<char>(length >> 8), static_cast<char>(length) };
}

std::string place(std::size_t line, std::size_t column) { return bigEndian(line) + bigEndian(column); }
// The length counts the path alone, not the place after it: entry("/a") is 4 + 2 + 8 = 14 bytes.
std::string entry(const std::string& path) { return bigEndian(path.size()) + path + place(0, 0); }
// The length after the start counts the body alone, so frame(entry("/a")) is 4 + 4 + 14 = 22
// bytes.
std::string frame(const std::string& body) { return "TPH2" + bigEndian(body.size()) + body; }

TEST(HandOverMessage, PathsComeBackWithTheirBytes)
{
    // Bytes that are not valid UTF-8 and a line break must come back unchanged. The last path is
    // 70001 bytes long, more than a two-byte length could tell, and INT_MAX is the largest place
    // that is accepted.
    const std::vector<Files> cases = {
        {},
        { FileToOpen("/a") },
        { FileToOpen("/home/u/caf\xe9.html", 3), FileToOpen("/home/u/\xff\xfe", 0, 7) },
        { FileToOpen("/with space/and\nline break", INT_MAX, INT_MAX), FileToOpen("/" + std::string(70000, 'n'), 70000, 1) },
    };
    for (const Files& files : cases) {
        const DecodedHandOver decoded = decodeHandOver(encodeHandOver(files));
        EXPECT_EQ(decoded.state, State::Complete);
        EXPECT_EQ(decoded.files, files);
    }
}

TEST(HandOverMessage, EveryPieceShortOfTheWholeWaitsForTheRest)
{
    const std::string message = encodeHandOver({ FileToOpen("/one", 2, 5), FileToOpen("/two\xe9") });
    // The cuts fall inside the start, the lengths, the paths and the places in turn; the last one
    // lacks a single byte.
    for (std::size_t size = 0; size < message.size(); ++size)
        EXPECT_EQ(decodeHandOver(message.substr(0, size)).state, State::Incomplete) << "first " << size << " bytes";
}

TEST(HandOverMessage, ABodyTooLongIsRefusedBeforeItArrives)
{
    // Eight bytes and no body: the stated length alone decides between waiting and refusing, and
    // the limit itself is still allowed.
    EXPECT_EQ(decodeHandOver("TPH2" + bigEndian(kMaxHandOverBody)).state, State::Incomplete);
    EXPECT_EQ(decodeHandOver("TPH2" + bigEndian(kMaxHandOverBody + 1)).state, State::Malformed);
}

TEST(HandOverMessage, WhatIsNotOneMessageOfOpenablePathsIsRefused)
{
    struct Case {
        const char* what;
        std::string bytes;
    };
    // The frames state their body's true length, so a fault inside one is malformed and not merely
    // incomplete: "/abc" has four bytes where five are announced. The NUL path needs its explicit
    // length of 4, or the string would end at "/a". INT_MAX + 1 fits the four bytes but not an
    // int.
    const Case cases[] = {
        { "another program's bytes", "GET / HTTP/1.1\r\n" },
        { "a wrong first byte", "X" },
        { "a wrong last byte of the start", "TPHX" + bigEndian(0) },
        { "the start of a message without places", "TPHO" + bigEndian(0) },
        { "a byte after the message", frame(entry("/a")) + "x" },
        { "a second message", frame(entry("/a")) + frame(entry("/b")) },
        { "an empty path", frame(entry("")) },
        { "a relative path", frame(entry("/a") + entry("b.html")) },
        { "a path holding a NUL", frame(entry(std::string("/a\0b", 4))) },
        { "a path longer than the body", frame(bigEndian(5) + "/abc") },
        { "a body ending inside a length", frame(entry("/a") + std::string(3, '\0')) },
        { "a body ending inside a place", frame(bigEndian(2) + "/a" + bigEndian(1)) },
        { "a line beyond the numbers", frame(bigEndian(2) + "/a" + place(std::size_t { INT_MAX } + 1, 0)) },
        { "a column beyond the numbers", frame(bigEndian(2) + "/a" + place(0, std::size_t { INT_MAX } + 1)) },
    };
    for (const Case& c : cases) {
        const DecodedHandOver decoded = decodeHandOver(c.bytes);
        EXPECT_EQ(decoded.state, State::Malformed) << c.what;
        // No files come out even when a good entry stands before the bad one, as "/a" does before
        // "b.html".
        EXPECT_TRUE(decoded.files.empty()) << c.what;
    }
}

} // namespace
