#pragma once
// The strip beside each colour bar: its channel from dark at the left to full
// at the right, so the bar's position reads as a shade.

#include <QImage>

enum class Channel {
    Red,
    Green,
    Blue
};

// A 24-bit picture of `size`, each column in one shade of `channel`.
QImage channelStrip(QSize size, Channel channel);
