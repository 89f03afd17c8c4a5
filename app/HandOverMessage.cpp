/*
 * Writes a list of files as one hand-over message and reads it back. The decoder keeps nothing
 * between calls: it is given all the bytes received so far and judges the start, the header, the
 * length and then the body, so a caller can repeat the call as bytes arrive until the answer is no
 * longer Incomplete.
 */
#include "HandOverMessage.h"

#include <climits>
#include <cstdint>

namespace {

constexpr std::string_view kMagic = "TPH2";
constexpr std::size_t kLengthSize = 4; // and of a line or column
constexpr std::size_t kHeaderSize = kMagic.size() + kLengthSize;

// Writes the low 32 bits, highest byte first: 300 becomes 00 00 01 2C.
void appendLength(std::string& out, std::size_t length)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((length >> shift) & 0xFF));
}

// The caller makes sure that four bytes are there from `at` on.
std::size_t lengthAt(std::string_view bytes, std::size_t at)
{
    std::uint32_t length = 0;
    // Without the cast, a byte from 0x80 up could be sign-extended and overwrite the higher bytes
    // already read.
    for (std::size_t i = 0; i < kLengthSize; ++i)
        length = (length << 8) | static_cast<unsigned char>(bytes[at + i]);
    return length;
}

bool isOpenablePath(std::string_view path)
{
    return !path.empty() && path.front() == '/' && path.find('\0') == std::string_view::npos;
}

DecodedHandOver malformed() { return { DecodedHandOver::State::Malformed, {} }; }

// The paths of a whole body, or Malformed.
DecodedHandOver decodeBody(std::string_view body)
{
    DecodedHandOver decoded { DecodedHandOver::State::Complete, {} };
    // An empty body is Complete with no files.
    while (!body.empty()) {
        if (body.size() < kLengthSize)
            return malformed();
        const std::size_t length = lengthAt(body, 0);
        body.remove_prefix(kLengthSize);
        // substr would silently cut a path that is too short, so the length is compared first.
        if (length > body.size() || !isOpenablePath(body.substr(0, length)))
            return malformed();
        std::string path(body.substr(0, length));
        body.remove_prefix(length);
        // The bound keeps the casts to int below from giving negative places.
        if (body.size() < 2 * kLengthSize || lengthAt(body, 0) > INT_MAX || lengthAt(body, kLengthSize) > INT_MAX)
            return malformed();
        decoded.files.emplace_back(std::move(path), static_cast<int>(lengthAt(body, 0)), static_cast<int>(lengthAt(body, kLengthSize)));
        body.remove_prefix(2 * kLengthSize);
    }
    return decoded;
}

} // namespace

std::string encodeHandOver(const std::vector<FileToOpen>& files)
{
    std::string body;
    for (const FileToOpen& file : files) {
        appendLength(body, file.path.size());
        body += file.path;
        appendLength(body, static_cast<std::size_t>(file.line));
        appendLength(body, static_cast<std::size_t>(file.column));
    }
    std::string message(kMagic);
    appendLength(message, body.size());
    return message + body;
}

DecodedHandOver decodeHandOver(std::string_view bytes)
{
    // Both sides are cut to the shorter length: "TP" may still become a message, "TX" is refused
    // at once.
    if (kMagic.substr(0, bytes.size()) != bytes.substr(0, kMagic.size()))
        return malformed();
    if (bytes.size() < kHeaderSize)
        return { DecodedHandOver::State::Incomplete, {} };
    const std::size_t length = lengthAt(bytes, kMagic.size());
    if (length > kMaxHandOverBody)
        return malformed();
    // The header is known to be there, so the subtraction cannot wrap around.
    if (bytes.size() - kHeaderSize < length)
        return { DecodedHandOver::State::Incomplete, {} };
    if (bytes.size() - kHeaderSize > length)
        return malformed();
    return decodeBody(bytes.substr(kHeaderSize));
}
