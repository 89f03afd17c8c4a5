/*
 * Picks the fixed-pitch and interface fonts from what the desktop offers and sizes them in pixels.
 */
#include "Fonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace {

constexpr int kEditorFontPixels = 13;

} // namespace

QFont fixedPitchFont(int pixelSize)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    for (const QString& family : { QStringLiteral("Courier New"), QStringLiteral("Liberation Mono") }) {
        // The pitch is checked too, so a family of that name with varying widths is passed over.
        if (QFontDatabase::hasFamily(family) && QFontDatabase::isFixedPitch(family)) {
            font = QFont(family);
            font.setStyleHint(QFont::TypeWriter);
            break;
        }
    }
    // Set after the loop, since a replaced font would lose it.
    font.setPixelSize(pixelSize);
    return font;
}

QFont defaultEditorFont() { return fixedPitchFont(kEditorFontPixels); }

QFont uiFont(int pixelSize)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(pixelSize);
    return font;
}
