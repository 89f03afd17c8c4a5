#pragma once
// Flat controls: a speed button without a frame until the mouse is over it, and
// a check box, radio button and edit box drawn with thin flat borders.

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

#include <functional>

class TFlatSpeedButton : public QToolButton {
public:
    TFlatSpeedButton(QWidget* parent, QSize size);

    // The caption, right of the picture when there is one.
    void SetCaption(const QString& caption);
    // `disabled` is shown while the button is disabled; without it the desktop
    // greys `glyph`.
    void SetGlyph(const QPixmap& glyph, const QPixmap& disabled = {});
    void SetHandCursor(bool hand);

    std::function<void()> OnClick;
    std::function<void()> OnMouseEnter;
    std::function<void()> OnMouseLeave;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
};

class TFlatCheckBox : public QCheckBox {
public:
    explicit TFlatCheckBox(const QString& caption, QWidget* parent = nullptr);
};

class TFlatRadioButton : public QRadioButton {
public:
    explicit TFlatRadioButton(const QString& caption, QWidget* parent = nullptr);
};

class TFlatEdit : public QLineEdit {
public:
    explicit TFlatEdit(QWidget* parent = nullptr);
};
