#pragma once
// Fonts the program asks for by name, mapped to what the desktop has.

#include <QFont>

// "Courier New" when the desktop has it, else Liberation Mono, which has its
// metrics, else the system's fixed-pitch font; `pixelSize` high.
QFont fixedPitchFont(int pixelSize);

// The editors' font until the user picks one.
QFont defaultEditorFont();

// The desktop's UI font, `pixelSize` high: it stands in for "MS Sans Serif".
QFont uiFont(int pixelSize);
