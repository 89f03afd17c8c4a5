#include "CellMetrics.h"

#include <algorithm>

namespace {

QFont styled(QFont font, TFontStyles style)
{
    font.setBold(style.Contains(fsBold));
    font.setItalic(style.Contains(fsItalic));
    font.setUnderline(style.Contains(fsUnderline));
    font.setStrikeOut(style.Contains(fsStrikeOut));
    return font;
}

QFontMetrics metricsOf(const QFont& font, QPaintDevice* device)
{
    return device ? QFontMetrics(font, device) : QFontMetrics(font);
}

} // namespace

CellMetrics::CellMetrics(const QFont& font, bool forBold, QPaintDevice* device)
{
    const QFontMetrics plain = metricsOf(font, device);
    const QFontMetrics bold = metricsOf(styled(font, { fsBold }), device);
    width_ = std::max(plain.horizontalAdvance(QLatin1Char('M')), 1);
    height_ = std::max(plain.height(), 1);
    ascent_ = plain.ascent();
    if (forBold) {
        width_ = std::max(width_, bold.horizontalAdvance(QLatin1Char('M')));
        height_ = std::max(height_, bold.height());
        ascent_ = std::max(ascent_, bold.ascent());
    }
    for (std::uint8_t bits = 0; bits < fonts_.size(); ++bits) {
        QFont face = styled(font, TFontStyles::FromBits(bits));
        const int advance = metricsOf(face, device).horizontalAdvance(QLatin1Char('M'));
        face.setLetterSpacing(QFont::AbsoluteSpacing, width_ - advance);
        face.setKerning(false);
        fonts_[bits] = face;
    }
}
