#pragma once
// Windows-1252 bytes (the colour-style files' texts) as Qt's strings, and a
// character named as messages name it. The mapping itself is the core's
// (windows1252Character in TextCodec.h); documents go through their codec.

#include <QString>

#include <string_view>

QString bytesToQString(std::string_view bytes);
// A character as a message names it: "Ω" (U+03A9).
QString characterName(char32_t character);
