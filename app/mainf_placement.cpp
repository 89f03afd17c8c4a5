// The main window's placement in the per-user settings, and the helpers that
// read and write them.

#include "mainf.h"

#include "Conversions.h"
#include "Dialogs.h"
#include "Registry.h"
#include "ScreenPlace.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace {

const QString kKeyPath = QStringLiteral("software\\Zelko\\Tintpad");
const QString kMissing = QStringLiteral("Either the key name or value is missing");
const QString kCannotOpen = QStringLiteral("Error in Opening Created Key");
const QString kMaximized = QStringLiteral("Maximized");
const QString kNormal = QStringLiteral("Normal");
const QString kLineNumbers = QStringLiteral("LineNumbers");
const QString kFont = QStringLiteral("Font");
// How much of the title bar must be on a screen for the user to drag it.
constexpr int kGripWidth = 40;

bool onSomeScreen(const QRect& titleBar)
{
    const int grip = std::min(kGripWidth, titleBar.width());
    return std::ranges::any_of(QGuiApplication::screens(), [&](const QScreen* screen) {
        const QRect shown = titleBar & screen->availableGeometry();
        return shown.height() == titleBar.height() && shown.width() >= grip;
    });
}

// A stored edge as a window can take it: Qt keeps a window's right and bottom
// edges as int, which an edge beyond the largest window size from the origin
// would overflow. Such a place is off every screen and is moved back anyway.
int placeable(int edge)
{
    return std::clamp(edge, -QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

} // namespace

void TMainForm::WriteRegValue(const QString& value, const QString& keyPath, const QString& name)
{
    if (keyPath.isEmpty() || value.isEmpty()) {
        dialogService().ShowMessage(kMissing);
        return;
    }
    TRegistry registry;
    if (registry.OpenKey(keyPath, false) && registry.WriteString(name, value))
        return;
    if (registry.OpenKey(keyPath, true) && registry.OpenKey(keyPath, false) && registry.WriteString(name, value))
        return;
    dialogService().ShowMessage(kCannotOpen);
}

QString TMainForm::ReadRegValue(const QString& keyPath, const QString& name) const
{
    TRegistry registry;
    return registry.OpenKey(keyPath, false) ? registry.ReadString(name) : QString();
}

// A value that is not a whole number raises the conversion error, which ends
// the reading there: the values after it stay as designed.
void TMainForm::readPlacement()
{
    const QString state = ReadRegValue(kKeyPath, QStringLiteral("WindowState"));
    if (state == kMaximized) {
        setWindowState(windowState() | Qt::WindowMaximized);
        return;
    }
    if (state != kNormal)
        return;
    const QString left = ReadRegValue(kKeyPath, QStringLiteral("Left"));
    const QString top = ReadRegValue(kKeyPath, QStringLiteral("Top"));
    const QString width = ReadRegValue(kKeyPath, QStringLiteral("Width"));
    const QString height = ReadRegValue(kKeyPath, QStringLiteral("Height"));
    if (!left.isEmpty())
        move(placeable(StrToInt(left)), y());
    if (!top.isEmpty())
        move(x(), placeable(StrToInt(top)));
    if (!width.isEmpty())
        resize(StrToInt(width), this->height());
    if (!height.isEmpty())
        resize(this->width(), StrToInt(height));
}

// A placement stored on a screen that is gone now (or never was) would leave
// the window out of reach, and one larger than the screen would cost memory
// by the gigabyte: the window is cut to the nearest screen and moved onto it
// then. A window the user can reach at a size that fits stays as it was.
void TMainForm::keepReachable()
{
    if (isMaximized())
        return;
    const QRect area = nearestScreenArea(frameOf(*this));
    const QSize fitted = sizeWithin(*this, area);
    const bool cut = fitted != size();
    resize(fitted);
    if (cut || !onSomeScreen(titleBarOf(*this)))
        move(movedInto(frameOf(*this), area).topLeft());
}

// Each is written when the user changes it; one missing or unreadable keeps the default.
void TMainForm::readViewSettings()
{
    LineNumbers1->setChecked(ReadRegValue(kKeyPath, kLineNumbers) != QStringLiteral("0"));
    const QString font = ReadRegValue(kKeyPath, kFont);
    QFont stored;
    if (!font.isEmpty() && stored.fromString(font))
        editorFont_ = stored;
}

void TMainForm::writeViewSettings()
{
    WriteRegValue(LineNumbers1->isChecked() ? QStringLiteral("1") : QStringLiteral("0"), kKeyPath, kLineNumbers);
    WriteRegValue(editorFont_.toString(), kKeyPath, kFont);
}

void TMainForm::FormClose()
{
    WriteRegValue(isMaximized() ? kMaximized : kNormal, kKeyPath, QStringLiteral("WindowState"));
    // The frame's place and the window's size, as move() and resize() take them back.
    WriteRegValue(IntToStr(x()), kKeyPath, QStringLiteral("Left"));
    WriteRegValue(IntToStr(y()), kKeyPath, QStringLiteral("Top"));
    WriteRegValue(IntToStr(width()), kKeyPath, QStringLiteral("Width"));
    WriteRegValue(IntToStr(height()), kKeyPath, QStringLiteral("Height"));
}
