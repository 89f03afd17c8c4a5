// The message that hands a second start's files over: paths keep their bytes,
// a message read in pieces waits for the rest, and anything else is refused.

#include "HandOverMessage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using State = DecodedHandOver::State;

std::string bigEndian(std::size_t length)
{
    return { static_cast<char>(length >> 24), static_cast<char>(length >> 16), static_cast<char>(length >> 8), static_cast<char>(length) };
}

std::string entry(const std::string& path) { return bigEndian(path.size()) + path; }
std::string frame(const std::string& body) { return "TPHO" + bigEndian(body.size()) + body; }

TEST(HandOverMessage, PathsComeBackWithTheirBytes)
{
    const std::vector<std::vector<std::string>> cases = {
        {},
        { "/a" },
        { "/home/u/caf\xe9.html", "/home/u/\xff\xfe" },
        { "/with space/and\nline break", "/" + std::string(70000, 'n') },
    };
    for (const std::vector<std::string>& paths : cases) {
        const DecodedHandOver decoded = decodeHandOver(encodeHandOver(paths));
        EXPECT_EQ(decoded.state, State::Complete);
        EXPECT_EQ(decoded.paths, paths);
    }
}

TEST(HandOverMessage, EveryPieceShortOfTheWholeWaitsForTheRest)
{
    const std::string message = encodeHandOver({ "/one", "/two\xe9" });
    for (std::size_t size = 0; size < message.size(); ++size)
        EXPECT_EQ(decodeHandOver(message.substr(0, size)).state, State::Incomplete) << "first " << size << " bytes";
}

TEST(HandOverMessage, ABodyTooLongIsRefusedBeforeItArrives)
{
    EXPECT_EQ(decodeHandOver("TPHO" + bigEndian(kMaxHandOverBody)).state, State::Incomplete);
    EXPECT_EQ(decodeHandOver("TPHO" + bigEndian(kMaxHandOverBody + 1)).state, State::Malformed);
}

TEST(HandOverMessage, WhatIsNotOneMessageOfOpenablePathsIsRefused)
{
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        { "another program's bytes", "GET / HTTP/1.1\r\n" },
        { "a wrong first byte", "X" },
        { "a wrong last byte of the start", "TPHX" + bigEndian(0) },
        { "a byte after the message", frame(entry("/a")) + "x" },
        { "a second message", frame(entry("/a")) + frame(entry("/b")) },
        { "an empty path", frame(entry("")) },
        { "a relative path", frame(entry("/a") + entry("b.html")) },
        { "a path holding a NUL", frame(entry(std::string("/a\0b", 4))) },
        { "a path longer than the body", frame(bigEndian(5) + "/abc") },
        { "a body ending inside a length", frame(entry("/a") + std::string(3, '\0')) },
    };
    for (const Case& c : cases) {
        const DecodedHandOver decoded = decodeHandOver(c.bytes);
        EXPECT_EQ(decoded.state, State::Malformed) << c.what;
        EXPECT_TRUE(decoded.paths.empty()) << c.what;
    }
}

} // namespace
