/*
 * Looks up pictures for commands in a table indexed by IconId and builds the program's window
 * icon. iconFor() takes the table's row, builds the shipped icon and hands it to the desktop theme
 * as the fallback, or returns it directly when the row names no theme icon. The lookup has no
 * search, so the table must keep the order of the enum, which is checked when compiling.
 */
#include "Icons.h"

#include <QDirIterator>

#include <array>
#include <cstddef>

namespace {

struct IconSource {
    IconId id;
    const char* themeName; // nullptr: always our own picture
    const char* picture;   // ":/icons/NAME.png", and NAME@2x.png at twice the size
};

// The disabled arrows go with our own undo and redo pictures; the window and
// style pictures have no freedesktop name.
constexpr std::array kIcons = {
    IconSource { IconId::New, "document-new", "new" },
    IconSource { IconId::Open, "document-open", "open" },
    IconSource { IconId::Save, "document-save", "save" },
    IconSource { IconId::SaveAs, "document-save-as", "save-as" },
    IconSource { IconId::Cut, "edit-cut", "cut" },
    IconSource { IconId::Copy, "edit-copy", "copy" },
    IconSource { IconId::Paste, "edit-paste", "paste" },
    IconSource { IconId::Undo, "edit-undo", "undo" },
    IconSource { IconId::Redo, "edit-redo", "redo" },
    IconSource { IconId::UndoDisabled, nullptr, "undo-disabled" },
    IconSource { IconId::RedoDisabled, nullptr, "redo-disabled" },
    IconSource { IconId::Print, "document-print", "print" },
    IconSource { IconId::Find, "edit-find", "find" },
    IconSource { IconId::Tile, nullptr, "tile" },
    IconSource { IconId::Cascade, nullptr, "cascade" },
    IconSource { IconId::Close, "window-close", "close" },
    IconSource { IconId::MinimizeAll, nullptr, "minimize-all" },
    IconSource { IconId::SetColorStyle, nullptr, "set-color-style" },
    IconSource { IconId::ChangeStyle, nullptr, "change-style" },
    IconSource { IconId::Help, "help-contents", "help" },
    IconSource { IconId::About, "help-about", "about" },
    IconSource { IconId::Ok, nullptr, "check" },
    IconSource { IconId::Cancel, nullptr, "cancel" },
};

// Compares each row's id with its position, so two swapped rows or one left out in the middle stop
// the build.
constexpr bool indexedById()
{
    for (std::size_t i = 0; i < kIcons.size(); ++i)
        if (static_cast<std::size_t>(kIcons[i].id) != i)
            return false;
    // Catches rows missing at the end: Cancel has the value 22, so there must be 23 rows. Cancel
    // has to stay the last id, or the new last one must be named here.
    return static_cast<std::size_t>(IconId::Cancel) + 1 == kIcons.size();
}
static_assert(indexedById(), "kIcons lists every IconId once, in order");

QIcon shippedIcon(const char* picture)
{
    const QString path = QStringLiteral(":/icons/%1").arg(QLatin1String(picture));
    QIcon icon;
    icon.addFile(path + QStringLiteral(".png"));
    icon.addFile(path + QStringLiteral("@2x.png"));
    return icon;
}

} // namespace

QIcon iconFor(IconId id)
{
    // The id is used as the index unchecked, so it must be one of the enumerators.
    const IconSource& source = kIcons[static_cast<std::size_t>(id)];
    QIcon shipped = shippedIcon(source.picture);
    if (!source.themeName)
        return shipped;
    return QIcon::fromTheme(QString::fromLatin1(source.themeName), shipped);
}

QIcon programIcon()
{
    QIcon icon;
    // Adds whatever the resource folder holds, so another size needs no change here. An empty
    // folder gives a null icon.
    QDirIterator sizes(QStringLiteral(":/program-picture"));
    while (sizes.hasNext())
        icon.addFile(sizes.next());
    return icon;
}
