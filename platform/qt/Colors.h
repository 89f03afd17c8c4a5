#pragma once
// The one conversion from the program's colour values to Qt's.
//
// A colour value is a signed 32-bit number: 0x00BBGGRR for a fixed colour (red
// in the lowest byte), or a system colour 0x80000000 + index, whose index is
// the Windows system colour number, resolved through the application palette.

#include <QColor>

#include <cstdint>

QColor toQColor(std::int32_t color);
