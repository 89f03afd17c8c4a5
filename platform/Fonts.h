#pragma once
// Fonts the program asks for by name, mapped to what the desktop has.

#include <QFont>

// "Courier New" when the desktop has it (or a font metric-compatible with it),
// else the system's fixed-pitch font; `pixelSize` high.
QFont fixedPitchFont(int pixelSize);
