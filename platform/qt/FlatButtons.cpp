/*
 * Gives standard Qt controls a flat look and lets the speed button report clicks and mouse moves
 * through plain callbacks. The check box, radio button and edit box differ from their Qt bases
 * only by a style sheet set in the constructor. The speed button calls its callbacks from Qt's
 * signal and event handlers, and an unset callback is skipped.
 */
#include "FlatButtons.h"

#include <QIcon>

namespace {

// Thin borders in the palette's colours; the marks are pictures of our own,
// since a styled indicator no longer draws the desktop's.
const QString kCheckBoxStyle = QStringLiteral(
    "QCheckBox::indicator { width: 11px; height: 11px; border: 1px solid palette(dark); background: palette(base); }"
    "QCheckBox::indicator:checked { image: url(:/icons/flat-check.png); }");
// The indicator is 11 pixels plus a 1 pixel border on each side, 13 in all, so a radius of 6 makes
// it look round.
const QString kRadioButtonStyle = QStringLiteral(
    "QRadioButton::indicator { width: 11px; height: 11px; border: 1px solid palette(dark); border-radius: 6px;"
    " background: palette(base); }"
    "QRadioButton::indicator:checked { image: url(:/icons/flat-dot.png); }");
const QString kEditStyle = QStringLiteral(
    "QLineEdit { border: 1px solid palette(dark); padding: 1px 2px; background: palette(base); }");

} // namespace

TFlatSpeedButton::TFlatSpeedButton(QWidget* parent, QSize size)
    : QToolButton(parent)
{
    setAutoRaise(true);
    setFixedSize(size);
    // Looks at OnClick at the time of the click, so it can be set or changed after construction.
    connect(this, &QToolButton::clicked, this, [this] {
        if (OnClick)
            OnClick();
    });
}

void TFlatSpeedButton::SetCaption(const QString& caption)
{
    setText(caption);
    // A tool button shows only its icon by default, which would hide the caption beside a picture.
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
}

void TFlatSpeedButton::SetGlyph(const QPixmap& glyph, const QPixmap& disabled)
{
    QIcon pictures(glyph);
    if (!disabled.isNull())
        pictures.addPixmap(disabled, QIcon::Disabled);
    setIcon(pictures);
    // Uses the size in layout units: a 32 pixel picture with a device pixel ratio of 2 shows at
    // 16.
    setIconSize(glyph.deviceIndependentSize().toSize());
}

void TFlatSpeedButton::SetHandCursor(bool hand)
{
    if (hand)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

void TFlatSpeedButton::enterEvent(QEnterEvent* event)
{
    // The base class goes first, as it handles the raised frame under the mouse.
    QToolButton::enterEvent(event);
    if (OnMouseEnter)
        OnMouseEnter();
}

void TFlatSpeedButton::leaveEvent(QEvent* event)
{
    QToolButton::leaveEvent(event);
    if (OnMouseLeave)
        OnMouseLeave();
}

TFlatCheckBox::TFlatCheckBox(const QString& caption, QWidget* parent)
    : QCheckBox(caption, parent)
{
    setStyleSheet(kCheckBoxStyle);
}

TFlatRadioButton::TFlatRadioButton(const QString& caption, QWidget* parent)
    : QRadioButton(caption, parent)
{
    setStyleSheet(kRadioButtonStyle);
}

TFlatEdit::TFlatEdit(QWidget* parent)
    : QLineEdit(parent)
{
    setStyleSheet(kEditStyle);
}
