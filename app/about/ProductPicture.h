#pragma once
// The product picture of the About box: a page of coloured code lines.

#include <QPixmap>

QPixmap productPicture(QSize size);
