#include "ScreenPlace.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QWidget>

#include <algorithm>
#include <limits>

namespace {

// The border a desktop draws around a window, as the style draws it around its own.
int borderWidth(const QWidget& window)
{
    return window.style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, &window);
}

// How far `point` is from `area`: the distances along both axes added; 0 inside
// it. Wide, as a stored placement can put a window anywhere an int reaches.
qint64 distance(const QPoint& point, const QRect& area)
{
    const qint64 x = point.x(), y = point.y();
    const qint64 dx = std::max({ area.left() - x, qint64(0), x - area.right() });
    const qint64 dy = std::max({ area.top() - y, qint64(0), y - area.bottom() });
    return dx + dy;
}

// `start` moved as little as it takes for `length` from it to end within the
// area, but never before the area's start.
int clamped(int start, int length, int areaStart, int areaLength)
{
    return std::max(areaStart, std::min(start, areaStart + areaLength - length));
}

} // namespace

int titleBarHeight(const QWidget& window)
{
    QStyleOptionTitleBar option;
    option.initFrom(&window);
    return window.style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, &window);
}

QRect frameOf(const QWidget& window)
{
    const QRect frame = window.frameGeometry();
    if (frame != window.geometry())
        return frame;
    // Placed by its frame's top left corner (as move() places a window), with
    // a title bar above the client area and a border around both.
    const int border = borderWidth(window);
    return { window.pos(), window.size() + QSize(2 * border, titleBarHeight(window) + border) };
}

QRect titleBarOf(const QWidget& window)
{
    const QRect frame = frameOf(window);
    const int height = window.frameGeometry() != window.geometry() ? window.geometry().top() - frame.top() : titleBarHeight(window);
    return { frame.topLeft(), QSize(frame.width(), std::max(height, 1)) };
}

QRect nearestScreenArea(const QRect& frame)
{
    QRect nearest;
    qint64 best = std::numeric_limits<qint64>::max();
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect area = screen->availableGeometry();
        if (const qint64 d = distance(frame.center(), area); d < best) {
            best = d;
            nearest = area;
        }
    }
    return nearest;
}

QSize sizeWithin(const QWidget& window, const QRect& area)
{
    const QSize frame = frameOf(window).size() - window.size();
    return window.size().boundedTo(area.size() - frame);
}

QRect movedInto(const QRect& frame, const QRect& area)
{
    const QPoint topLeft(clamped(frame.left(), frame.width(), area.left(), area.width()),
        clamped(frame.top(), frame.height(), area.top(), area.height()));
    return { topLeft, frame.size() };
}
