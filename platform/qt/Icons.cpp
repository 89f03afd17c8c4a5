#include "Icons.h"

#include <QDirIterator>
#include <QPixmap>

#include <array>
#include <cstddef>

namespace {

struct IconSource {
    IconId id;
    const char* themeName; // nullptr: always our own picture
    const char* resource;
};

// The disabled arrows go with our own undo and redo pictures; the window and
// style pictures have no freedesktop name.
constexpr std::array kIcons = {
    IconSource { IconId::New, "document-new", ":/icons/new.xpm" },
    IconSource { IconId::Open, "document-open", ":/icons/open.xpm" },
    IconSource { IconId::Save, "document-save", ":/icons/save.xpm" },
    IconSource { IconId::SaveAs, "document-save-as", ":/icons/save-as.xpm" },
    IconSource { IconId::Cut, "edit-cut", ":/icons/cut.xpm" },
    IconSource { IconId::Copy, "edit-copy", ":/icons/copy.xpm" },
    IconSource { IconId::Paste, "edit-paste", ":/icons/paste.xpm" },
    IconSource { IconId::Undo, "edit-undo", ":/icons/undo.xpm" },
    IconSource { IconId::Redo, "edit-redo", ":/icons/redo.xpm" },
    IconSource { IconId::UndoDisabled, nullptr, ":/icons/undo-disabled.xpm" },
    IconSource { IconId::RedoDisabled, nullptr, ":/icons/redo-disabled.xpm" },
    IconSource { IconId::Print, "document-print", ":/icons/print.xpm" },
    IconSource { IconId::Find, "edit-find", ":/icons/find.xpm" },
    IconSource { IconId::Tile, nullptr, ":/icons/tile.xpm" },
    IconSource { IconId::Cascade, nullptr, ":/icons/cascade.xpm" },
    IconSource { IconId::Close, "window-close", ":/icons/close.xpm" },
    IconSource { IconId::MinimizeAll, nullptr, ":/icons/minimize-all.xpm" },
    IconSource { IconId::SetColorStyle, nullptr, ":/icons/set-color-style.xpm" },
    IconSource { IconId::ChangeStyle, nullptr, ":/icons/change-style.xpm" },
    IconSource { IconId::Help, "help-contents", ":/icons/help.xpm" },
    IconSource { IconId::About, "help-about", ":/icons/about.xpm" },
    IconSource { IconId::Ok, nullptr, ":/icons/check.xpm" },
};

constexpr bool indexedById()
{
    for (std::size_t i = 0; i < kIcons.size(); ++i)
        if (static_cast<std::size_t>(kIcons[i].id) != i)
            return false;
    return static_cast<std::size_t>(IconId::Ok) + 1 == kIcons.size();
}
static_assert(indexedById(), "kIcons lists every IconId once, in order");

// Our pictures are drawn for one size. At twice that size (a 2x screen) each
// of their pixels becomes four, so that they stay as sharp as they were drawn
// where Qt would blur them by smoothing.
QIcon shippedIcon(const char* resource)
{
    const QPixmap drawn(QString::fromLatin1(resource));
    QIcon icon(drawn);
    icon.addPixmap(drawn.scaled(drawn.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    return icon;
}

} // namespace

QIcon iconFor(IconId id)
{
    const IconSource& source = kIcons[static_cast<std::size_t>(id)];
    QIcon shipped = shippedIcon(source.resource);
    if (!source.themeName)
        return shipped;
    return QIcon::fromTheme(QString::fromLatin1(source.themeName), shipped);
}

QIcon programIcon()
{
    QIcon icon;
    QDirIterator sizes(QStringLiteral(":/program-picture"));
    while (sizes.hasNext())
        icon.addFile(sizes.next());
    return icon;
}
