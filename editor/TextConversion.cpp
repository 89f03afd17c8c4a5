/*
 * Converts text between a document's encoding and UTF-8 in one forward pass. Both directions copy
 * ASCII runs unchanged and decode only what stands between them. Towards UTF-8 bad bytes are
 * replaced; the other way, one unencodable character abandons the result.
 */
#include "TextConversion.h"

namespace {

const TextCodec& utf8Codec() { return codecOf(Encoding::Utf8); }

// How many bytes from `at` are ASCII, which reads the same in every encoding.
std::size_t asciiRun(std::string_view text, std::size_t at)
{
    std::size_t end = at;
    while (end < text.size() && static_cast<unsigned char>(text[end]) < 0x80)
        ++end;
    return end - at;
}

} // namespace

std::string toUtf8(std::string_view bytes, const TextCodec& codec)
{
    const bool alreadyUtf8 = codec.Kind() == Encoding::Utf8;
    const std::string replacement = *utf8Codec().Encode(kReplacementCharacter);
    std::string out;
    // Only a starting size: Windows-1252 byte 0x80 is U+20AC, three bytes in UTF-8.
    out.reserve(bytes.size());
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t ascii = asciiRun(bytes, at);
        out.append(bytes.substr(at, ascii));
        // Decode needs a byte at `at`, so text ending in ASCII stops here.
        if ((at += ascii) == bytes.size())
            break;
        const DecodedChar c = codec.Decode(bytes, at);
        // Length 1 marks a bad byte; a real U+FFFD is EF BF BD, length 3, and is copied.
        if (alreadyUtf8)
            out.append(c.code == kReplacementCharacter && c.length == 1 ? std::string_view(replacement) : bytes.substr(at, static_cast<std::size_t>(c.length)));
        else
            out.append(*utf8Codec().Encode(c.code));
        at += static_cast<std::size_t>(c.length);
    }
    return out;
}

EncodedText fromUtf8(std::string_view utf8, const TextCodec& codec)
{
    // Not validated: invalid bytes pass through unchanged.
    if (codec.Kind() == Encoding::Utf8)
        return { std::string(utf8), std::nullopt };
    EncodedText encoded;
    encoded.bytes.reserve(utf8.size());
    for (std::size_t at = 0; at < utf8.size();) {
        const std::size_t ascii = asciiRun(utf8, at);
        encoded.bytes.append(utf8.substr(at, ascii));
        if ((at += ascii) == utf8.size())
            break;
        const DecodedChar c = utf8Codec().Decode(utf8, at);
        const std::optional<std::string> bytes = c.code == kReplacementCharacter && c.length == 1 ? std::nullopt : codec.Encode(c.code);
        // Drops the bytes converted so far; an invalid byte is reported as U+FFFD.
        if (!bytes)
            return { {}, c.code };
        encoded.bytes += *bytes;
        at += static_cast<std::size_t>(c.length);
    }
    return encoded;
}
