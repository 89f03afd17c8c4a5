#pragma once
// Keeping windows of their own on a screen. Before a window is first shown
// its frame is not known: a title bar of the style's height stands in for it.

#include <QRect>

class QWidget;

// The height of a title bar as the style draws one for `window`.
int titleBarHeight(const QWidget& window);
// The window's frame, or its estimate while no frame is known.
QRect frameOf(const QWidget& window);
// The strip at the top of `window`'s frame that the user drags it by.
QRect titleBarOf(const QWidget& window);
// The available area of the screen nearest to `frame`.
QRect nearestScreenArea(const QRect& frame);
// The window's size, cut where it takes for its frame to fit in `area`.
QSize sizeWithin(const QWidget& window, const QRect& area);
// `frame` moved as little as it takes to lie inside `area`; a frame larger
// than the area keeps its top left corner inside it.
QRect movedInto(const QRect& frame, const QRect& area);
