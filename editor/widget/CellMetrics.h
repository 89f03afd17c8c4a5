#pragma once
// The character cell of a fixed-pitch font on one paint device, and the font of
// every style, spaced so that each character takes exactly one cell: bold or
// italic text never shifts the columns. Characters the font lacks come from
// Qt's fallback fonts, whose advances differ: they are placed one by one.

#include "Color.h"

#include <QFont>
#include <QFontMetrics>

#include <array>

class QPaintDevice;

class CellMetrics {
public:
    // `forBold`: measure the cell for the bold face too (some attribute is bold).
    CellMetrics(const QFont& font, bool forBold, QPaintDevice* device = nullptr);

    bool ForBold() const { return forBold_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    int Ascent() const { return ascent_; }
    const QFont& Font(TFontStyles style) const { return fonts_[style.Bits()]; }
    // Whether the font itself has a glyph for `code`, which then takes one cell.
    bool Covers(char32_t code) const { return code < 0x80 || metrics_.inFontUcs4(code); }

private:
    QFontMetricsF metrics_;
    std::array<QFont, 16> fonts_;
    bool forBold_;
    int width_ = 1;
    int height_ = 1;
    int ascent_ = 0;
};
