#pragma once
// The style-list file: the rows of a list control, byte for byte. Little-endian:
//   "Zelko" (5 bytes), item count (u16), then per item: sub-item count (u16),
//   image index (i32), caption length (u16), caption, and per sub-item its
//   length (u16) and bytes. Ours end after the last item; bytes after it are ignored.

#include "StyleRows.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Items per list, sub-items per item and bytes per text that a file can hold.
inline constexpr std::size_t kStyleListLimit = 0xFFFF;

// Throws std::length_error when a count or a text exceeds kStyleListLimit.
std::string encodeStyleList(const StyleRows& rows);
// Nothing when `bytes` does not begin with a style list: a wrong signature, or
// an end before what the counts and lengths announce. Bytes after the last
// item are ignored. A text holding a zero byte keeps only the bytes before it.
std::optional<StyleRows> decodeStyleList(std::string_view bytes);
