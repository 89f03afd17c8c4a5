#pragma once
// The application's palette replaced while this lives, as a desktop theme
// replaces it, and put back after.

#include "Colors.h"

#include <QApplication>
#include <QPalette>

#include <array>

// A dark desktop: light text on a dark base, and a blue selection.
inline QPalette darkDesktopPalette()
{
    QPalette palette { QColor(0x35, 0x35, 0x35) };
    for (const QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive }) {
        palette.setColor(group, QPalette::Base, QColor(0x2A, 0x2A, 0x2A));
        palette.setColor(group, QPalette::Text, QColor(0xE0, 0xE0, 0xE0));
        palette.setColor(group, QPalette::WindowText, QColor(0xE0, 0xE0, 0xE0));
        palette.setColor(group, QPalette::Highlight, QColor(0x2A, 0x82, 0xDA));
        palette.setColor(group, QPalette::HighlightedText, Qt::black);
    }
    return palette;
}

class DesktopPalette {
public:
    explicit DesktopPalette(const QPalette& palette)
        : before_(QApplication::palette())
    {
        set(palette);
    }
    ~DesktopPalette() { set(before_); }
    DesktopPalette(const DesktopPalette&) = delete;
    DesktopPalette& operator=(const DesktopPalette&) = delete;

private:
    // Widgets that are up take the change through the events it posts.
    static void set(const QPalette& palette)
    {
        QApplication::setPalette(palette);
        QCoreApplication::processEvents();
    }

    QPalette before_;
};

// Light and dark desktops, with and without a stored style, and the palette
// an editor then shows: the light look of the default styles on a dark
// desktop without a stored style, the desktop's own else.
struct DesktopCase {
    const char* name;
    QPalette desktop;
    bool stored;
    QPalette shown;
};

inline std::array<DesktopCase, 4> desktopCases()
{
    const QPalette light = QApplication::palette();
    const QPalette dark = darkDesktopPalette();
    return { {
        { "light desktop, no stored style", light, false, light },
        { "light desktop, stored style", light, true, light },
        { "dark desktop, no stored style", dark, false, defaultStylesPalette() },
        { "dark desktop, stored style", dark, true, dark },
    } };
}
