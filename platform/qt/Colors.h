#pragma once
// The one conversion from the program's colour values to Qt's.
//
// A colour value is a signed 32-bit number: 0x00BBGGRR for a fixed colour (red
// in the lowest byte), or a system colour 0x80000000 + index, whose index is
// the Windows system colour number, resolved through the application palette.

#include <QColor>
#include <QPalette>

#include <cstdint>

QColor toQColor(std::int32_t color);
// The same with the system colours resolved through `palette`.
QColor toQColor(std::int32_t color, const QPalette& palette);

// Whether `palette` is a dark one: its base colour darker than its text colour.
bool isDarkPalette(const QPalette& palette);

// The light palette the default colour styles were made for: the system
// colours as the default rows write them out (a white window, black text, a
// navy highlight with white text), on a light grey face.
const QPalette& defaultStylesPalette();
