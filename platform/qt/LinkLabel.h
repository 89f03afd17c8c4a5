#pragma once
// A label that acts as a link: a hand cursor, and callbacks for the click and
// for the mouse coming and going, so that the owner can colour and underline it.

#include <QLabel>

#include <functional>

class TLinkLabel : public QLabel {
public:
    explicit TLinkLabel(const QString& caption, QWidget* parent = nullptr);

    // The text colour; the style (bold, underline, ...) is the label's font().
    QColor FontColor() const;
    void SetFontColor(const QColor& color);

    std::function<void()> OnClick;
    std::function<void()> OnMouseEnter;
    std::function<void()> OnMouseLeave;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
};
