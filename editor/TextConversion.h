#pragma once
// A document's bytes to and from the UTF-8 that the clipboard and other
// programs speak, through the document's codec.

#include "TextCodec.h"

#include <optional>
#include <string>
#include <string_view>

// The characters of `bytes` as UTF-8; a byte that starts no character becomes U+FFFD.
std::string toUtf8(std::string_view bytes, const TextCodec& codec);

// The bytes of a UTF-8 text in the document's encoding, or else the first of
// its characters that has none (`bytes` is empty then).
struct EncodedText {
    std::string bytes;
    std::optional<char32_t> unwritable;
};
EncodedText fromUtf8(std::string_view utf8, const TextCodec& codec);
