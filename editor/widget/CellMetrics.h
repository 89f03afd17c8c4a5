#pragma once
// The character cell of a fixed-pitch font on one paint device, and the font of
// every style, spaced so that each character takes exactly one cell: bold or
// italic text never shifts the columns. Characters the font lacks come from
// Qt's fallback fonts, whose advances differ: wide ones of the usual wide
// advance have fonts of their own spaced to two cells, the rest are placed one
// by one.

#include "Color.h"

#include <QFont>
#include <QFontMetrics>

#include <algorithm>
#include <array>
#include <cstdint>
#include <unordered_map>

class QPaintDevice;

// How a character can be drawn: in one string with its neighbours spaced to
// one cell each (the font has it), in one with wide neighbours spaced to two
// cells each, or alone at its cell.
enum class CellFit : std::uint8_t {
    Cell,
    WideCell,
    Alone
};

class CellMetrics {
public:
    // `forBold`: measure the cell for the bold face too (some attribute is bold).
    CellMetrics(const QFont& font, bool forBold, QPaintDevice* device = nullptr);

    bool ForBold() const { return forBold_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    int Ascent() const { return ascent_; }
    const QFont& Font(TFontStyles style) const { return fonts_[style.Bits()]; }
    const QFont& WideFont(TFontStyles style) const { return wideFonts_[style.Bits()]; }
    // Where a wide glyph starts in its two cells, so that it stands in their middle.
    int WideInset() const { return std::max(static_cast<int>((2 * width_ - wideAdvance_) / 2), 0); }
    CellFit FitOf(char32_t code, int cells) const;

private:
    QFontMetricsF metrics_;
    qreal wideAdvance_;
    std::array<QFont, 16> fonts_;
    std::array<QFont, 16> wideFonts_;
    mutable std::unordered_map<char32_t, CellFit> fits_; // asking the fonts costs more than a paint
    bool forBold_;
    int width_ = 1;
    int height_ = 1;
    int ascent_ = 0;
};
