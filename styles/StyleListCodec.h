#pragma once
// The style-list file: the rows of a list control, byte for byte. Little-endian:
//   "Zelko" (5 bytes), item count (u16), then per item: sub-item count (u16),
//   image index (i32), caption length (u16), caption, and per sub-item its
//   length (u16) and bytes. Nothing follows the last item.

#include "StyleRows.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Items per list, sub-items per item and bytes per text that a file can hold.
inline constexpr std::size_t kStyleListLimit = 0xFFFF;

// Throws std::length_error when a count or a text exceeds kStyleListLimit.
std::string encodeStyleList(const StyleRows& rows);
// Nothing when `bytes` is not exactly one style list: a wrong signature, an end
// before what the counts and lengths announce, or bytes after the last item.
// A text holding a zero byte keeps only the bytes before it.
std::optional<StyleRows> decodeStyleList(std::string_view bytes);
