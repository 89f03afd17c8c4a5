#pragma once
// Windows-1252 between a document's bytes and the characters of the screen,
// the clipboard and the printer, through Qt's strings. The mapping itself is
// the core's (windows1252Character and windows1252Byte in TextCodec.h).

#include <QList>
#include <QString>

#include <optional>
#include <string>
#include <string_view>

QString bytesToQString(std::string_view bytes);
// The byte that stands for `character`, or nothing when it has no 8-bit form.
std::optional<char> byteOf(char32_t character);

// Whether a text can be written as bytes at all: its bytes, or else the first
// of its characters that has no 8-bit form.
struct ExactBytes {
    std::string bytes;
    std::optional<char32_t> unwritable; // when set, `bytes` is empty
};
ExactBytes encodeExactly(const QString& text);
// A character as a message names it: "Ω" (U+03A9).
QString characterName(char32_t character);
// Nothing when some character has no 8-bit form (a search text that cannot occur).
std::optional<std::string> exactBytesOf(const QString& text);
