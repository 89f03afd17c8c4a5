#pragma once
// The colour dialog's Cancel picture: a red circle crossed by a bar.

#include <QPixmap>

QPixmap cancelPicture();
