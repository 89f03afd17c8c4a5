#include "ColorPreview.h"

#include "Colors.h"

#include <QPainter>

ColorPreview::ColorPreview(QWidget* parent)
    : QWidget(parent)
{
}

void ColorPreview::SetColor(TColor color)
{
    color_ = color;
    update();
}

// Filled with the colour inside a thin black edge, so that white shows too.
void ColorPreview::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    painter.fillRect(rect().adjusted(1, 1, -1, -1), toQColor(color_));
}
