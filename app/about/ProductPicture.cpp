/*
 * Paints the picture afresh on each call, back to front on a transparent pixmap: the page with its
 * shadow and turned corner, the code lines on it, then a drop over its right edge. Places are
 * fractions of the size asked for, while pen widths and the shadow's offset are fixed numbers of
 * pixels.
 */
#include "ProductPicture.h"

#include <QPainter>
#include <QPainterPath>

#include <array>

namespace {

// The indent counts from the listing's left margin, not from the end of the run before: { 0, 3 }
// followed by { 4, 6 } leaves one unit free between the two.
struct CodeRun {
    int indent; // in runs of the unit width
    int length;
    QColor color;
};

// One listing line each: the colours a tag, a keyword, a string would get.
const std::array<std::array<CodeRun, 2>, 6> kListing = { {
    { { { 0, 3, QColor(176, 30, 30) }, { 4, 6, QColor(63, 111, 191) } } },
    { { { 2, 4, QColor(31, 63, 127) }, { 7, 5, QColor(47, 143, 47) } } },
    { { { 2, 7, QColor(32, 32, 32) }, { 10, 2, QColor(143, 63, 175) } } },
    { { { 4, 5, QColor(63, 111, 191) }, { 10, 3, QColor(240, 160, 48) } } },
    { { { 2, 3, QColor(140, 140, 140) }, { 6, 6, QColor(140, 140, 140) } } },
    { { { 0, 3, QColor(176, 30, 30) }, { 4, 4, QColor(63, 111, 191) } } },
} };

// The corner at the top right is cut off slantwise, `fold` along each side; paintPage covers the
// cut with a triangle of the same measure, so both must use one value.
QPainterPath pageOutline(const QRectF& page, qreal fold)
{
    QPainterPath path;
    path.moveTo(page.topLeft());
    path.lineTo(page.right() - fold, page.top());
    path.lineTo(page.right(), page.top() + fold);
    path.lineTo(page.bottomRight());
    path.lineTo(page.bottomLeft());
    path.closeSubpath();
    return path;
}

// A drop of colour, round at the bottom and pointed at the top.
QPainterPath dropOutline(QPointF centre, qreal radius)
{
    QPainterPath path;
    const QPointF tip = centre - QPointF(0, radius * 2.1);
    path.moveTo(tip);
    path.cubicTo(centre + QPointF(radius * 0.4, -radius * 1.5), centre + QPointF(radius, -radius * 0.8), centre + QPointF(radius, 0));
    // A negative sweep runs clockwise in Qt: from the right of the circle, under the centre, to
    // its left, where the last curve climbs back to the tip.
    path.arcTo(QRectF(centre - QPointF(radius, radius), QSizeF(radius * 2, radius * 2)), 0, -180);
    path.cubicTo(centre + QPointF(-radius, -radius * 0.8), centre + QPointF(-radius * 0.4, -radius * 1.5), tip);
    return path;
}

void paintDrop(QPainter& painter, QPointF centre, qreal radius)
{
    const QPainterPath drop = dropOutline(centre, radius);
    QLinearGradient shade(centre - QPointF(radius, radius * 2), centre + QPointF(radius, radius));
    shade.setColorAt(0, QColor(159, 191, 239));
    shade.setColorAt(1, QColor(31, 63, 127));
    painter.setBrush(shade);
    painter.setPen(QPen(QColor(20, 40, 90), 1));
    painter.drawPath(drop);
}

void paintListing(QPainter& painter, const QRectF& page)
{
    // The run that reaches furthest, indent 10 and length 3, ends at unit 14 with the margin
    // counted, so two units stay free at the right.
    const qreal unit = page.width() / 16;
    // Two heights more than there are lines: one stays free above the listing and one below.
    const qreal lineHeight = page.height() / (kListing.size() + 2);
    qreal y = page.top() + lineHeight;
    for (const auto& line : kListing) {
        for (const CodeRun& run : line)
            painter.fillRect(QRectF(page.left() + unit * (1 + run.indent), y, unit * run.length, lineHeight * 0.45), run.color);
        y += lineHeight;
    }
}

void paintPage(QPainter& painter, const QRectF& page)
{
    const qreal fold = page.width() * 0.22;
    painter.fillPath(pageOutline(page.translated(3, 3), fold), QColor(0, 0, 0, 70)); // its shadow
    painter.setPen(QPen(QColor(90, 90, 90), 1));
    painter.setBrush(Qt::white);
    painter.drawPath(pageOutline(page, fold));
    const QPointF corner(page.right() - fold, page.top() + fold);
    painter.setBrush(QColor(200, 200, 200));
    painter.drawPolygon(QPolygonF({ QPointF(corner.x(), page.top()), corner, QPointF(page.right(), corner.y()) }));
}

} // namespace

QPixmap productPicture(QSize size)
{
    QPixmap picture(size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF page(size.width() * 0.16, size.height() * 0.08, size.width() * 0.5, size.height() * 0.84);
    paintPage(painter, page);
    paintListing(painter, page);
    // Centred on the page's right edge, so half of the drop lies outside the page.
    paintDrop(painter, QPointF(page.right(), page.bottom() - size.height() * 0.2), size.height() * 0.17);
    return picture;
}
