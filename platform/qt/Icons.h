#pragma once
// Pictures for menus, tool bars and buttons: the desktop theme's where it has
// one by the freedesktop name, else the one shipped in the program's resources.

#include <QIcon>

enum class IconId {
    New,
    Open,
    Save,
    SaveAs,
    Cut,
    Copy,
    Paste,
    Undo,
    Redo,
    UndoDisabled,
    RedoDisabled,
    Print,
    Find,
    Tile,
    Cascade,
    Close,
    MinimizeAll,
    SetColorStyle,
    ChangeStyle,
    Help,
    About,
    Ok,
    Cancel,
};

QIcon iconFor(IconId id);

// The program's own picture, drawn at every size the desktop asks for, for its windows.
QIcon programIcon();
