#include "CancelPicture.h"

namespace {

// 16 by 16, drawn for Tintpad in the outline of the other button pictures.
const char* const kCancel[] = {
    "16 16 4 1",
    "  c None",
    "R c #D02020",
    "k c #202020",
    "w c #FFFFFF",
    "     kkkkkk     ",
    "   kkRRRRRRkk   ",
    "  kRRRRRRRRRRk  ",
    " kRRRRRRRRRRRRk ",
    " kRRRRkkkkRRRRk ",
    "kRRRRRRkwwkRRRRk",
    "kRRRkRRRkwwkRRRk",
    "kRRRkkRRRkwkRRRk",
    "kRRRkwkRRRkkRRRk",
    "kRRRkwwkRRRkRRRk",
    "kRRRRkwwkRRRRRRk",
    " kRRRRkkkkRRRRk ",
    " kRRRRRRRRRRRRk ",
    "  kRRRRRRRRRRk  ",
    "   kkRRRRRRkk   ",
    "     kkkkkk     ",
};

} // namespace

QPixmap cancelPicture()
{
    return QPixmap(kCancel);
}
