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

void ColorPreview::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), toQColor(color_));
}
