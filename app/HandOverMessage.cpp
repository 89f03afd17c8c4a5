#include "HandOverMessage.h"

#include <cstdint>

namespace {

constexpr std::string_view kMagic = "TPHO";
constexpr std::size_t kLengthSize = 4;
constexpr std::size_t kHeaderSize = kMagic.size() + kLengthSize;

void appendLength(std::string& out, std::size_t length)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((length >> shift) & 0xFF));
}

std::size_t lengthAt(std::string_view bytes, std::size_t at)
{
    std::uint32_t length = 0;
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
    while (!body.empty()) {
        if (body.size() < kLengthSize)
            return malformed();
        const std::size_t length = lengthAt(body, 0);
        body.remove_prefix(kLengthSize);
        if (length > body.size() || !isOpenablePath(body.substr(0, length)))
            return malformed();
        decoded.paths.emplace_back(body.substr(0, length));
        body.remove_prefix(length);
    }
    return decoded;
}

} // namespace

std::string encodeHandOver(const std::vector<std::string>& paths)
{
    std::string body;
    for (const std::string& path : paths) {
        appendLength(body, path.size());
        body += path;
    }
    std::string message(kMagic);
    appendLength(message, body.size());
    return message + body;
}

DecodedHandOver decodeHandOver(std::string_view bytes)
{
    if (kMagic.substr(0, bytes.size()) != bytes.substr(0, kMagic.size()))
        return malformed();
    if (bytes.size() < kHeaderSize)
        return { DecodedHandOver::State::Incomplete, {} };
    const std::size_t length = lengthAt(bytes, kMagic.size());
    if (length > kMaxHandOverBody)
        return malformed();
    if (bytes.size() - kHeaderSize < length)
        return { DecodedHandOver::State::Incomplete, {} };
    if (bytes.size() - kHeaderSize > length)
        return malformed();
    return decodeBody(bytes.substr(kHeaderSize));
}
