#include "CellMetrics.h"

#include <algorithm>
#include <cmath>

namespace {

QFont styled(QFont font, TFontStyles style)
{
    font.setBold(style.Contains(fsBold));
    font.setItalic(style.Contains(fsItalic));
    font.setUnderline(style.Contains(fsUnderline));
    font.setStrikeOut(style.Contains(fsStrikeOut));
    return font;
}

QFontMetricsF metricsOf(const QFont& font, QPaintDevice* device)
{
    return device ? QFontMetricsF(font, device) : QFontMetricsF(font);
}

// A CJK ideograph: the advance of wide characters in the fallback fonts.
constexpr QChar kWideSample(0x4E00);

// Advances are fractional: a cell is the advance rounded up, and each face is
// spaced by what its own advance lacks, so that no run drifts off its cells.
int cellWidthOf(const QFontMetricsF& metrics)
{
    return static_cast<int>(std::ceil(metrics.horizontalAdvance(QLatin1Char('M'))));
}

} // namespace

CellMetrics::CellMetrics(const QFont& font, bool forBold, QPaintDevice* device)
    : metrics_(metricsOf(font, device))
    , wideAdvance_(metrics_.horizontalAdvance(kWideSample))
    , forBold_(forBold)
{
    const QFontMetricsF& plain = metrics_;
    const QFontMetricsF bold = metricsOf(styled(font, { fsBold }), device);
    width_ = std::max(cellWidthOf(plain), 1);
    height_ = std::max(static_cast<int>(std::ceil(plain.height())), 1);
    ascent_ = static_cast<int>(std::ceil(plain.ascent()));
    if (forBold) {
        width_ = std::max(width_, cellWidthOf(bold));
        height_ = std::max(height_, static_cast<int>(std::ceil(bold.height())));
        ascent_ = std::max(ascent_, static_cast<int>(std::ceil(bold.ascent())));
    }
    // Qt scales an absolute letter spacing by the device's resolution over the
    // screen's: measure what one unit gives, so the cells hold on a printer too.
    QFont probe = font;
    probe.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    const QString m = QStringLiteral("M"); // the QChar overload leaves the spacing out
    const qreal unit = metricsOf(probe, device).horizontalAdvance(m) - plain.horizontalAdvance(m);
    const qreal perUnit = unit > 0 ? 1 / unit : 1;
    for (std::size_t bits = 0; bits < fonts_.size(); ++bits) {
        QFont face = styled(font, TFontStyles::FromBits(static_cast<std::uint8_t>(bits)));
        const qreal advance = metricsOf(face, device).horizontalAdvance(QLatin1Char('M'));
        face.setKerning(false);
        QFont wide = face;
        face.setLetterSpacing(QFont::AbsoluteSpacing, (width_ - advance) * perUnit);
        fonts_[bits] = face;
        wide.setLetterSpacing(QFont::AbsoluteSpacing, (2 * width_ - metricsOf(wide, device).horizontalAdvance(kWideSample)) * perUnit);
        wideFonts_[bits] = wide;
    }
}

CellFit CellMetrics::FitOf(char32_t code, int cells) const
{
    if (code < 0x80)
        return CellFit::Cell;
    const auto [fit, added] = fits_.try_emplace(code, CellFit::Alone);
    if (added) {
        if (cells == 1 && metrics_.inFontUcs4(code))
            fit->second = CellFit::Cell;
        else if (cells == 2 && !QChar::requiresSurrogates(code) && metrics_.horizontalAdvance(QChar(static_cast<char16_t>(code))) == wideAdvance_)
            fit->second = CellFit::WideCell;
    }
    return fit->second;
}
