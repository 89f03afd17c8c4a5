#include "ChannelStrip.h"

#include <QPainter>

#include <cmath>

namespace {

QColor shade(Channel channel, int value)
{
    switch (channel) {
    case Channel::Red: return QColor(value, 0, 0);
    case Channel::Green: return QColor(0, value, 0);
    case Channel::Blue: return QColor(0, 0, value);
    }
    return {};
}

} // namespace

QImage channelStrip(QSize size, Channel channel)
{
    QImage strip(size, QImage::Format_RGB888);
    QPainter painter(&strip);
    const int width = size.width();
    // Two columns a step, each overdrawn by the next; the last steps lie past
    // the right edge. Halves round to even, as the default rounding mode does.
    for (int x = 0; x <= width; ++x) {
        const auto value = static_cast<int>(std::nearbyint(255.0 / width * x));
        painter.fillRect(QRect(x, 0, 2, size.height()), shade(channel, value));
    }
    return strip;
}
