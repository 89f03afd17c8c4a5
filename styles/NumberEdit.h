#pragma once
// A flat edit box with the events the colour dialog's number boxes use:
// leaving the box, a key going down, and a character about to be typed, which
// the handler may refuse. A mouse press selects the whole text. Each event runs
// as a guarded command: an error ends the event and is shown.

#include "FlatButtons.h"

#include <functional>

class NumberEdit : public TFlatEdit {
public:
    explicit NumberEdit(QWidget* parent = nullptr);

    std::function<void()> OnExit;           // focus went to another control of the window
    std::function<void(int key)> OnKeyDown; // a Qt::Key
    // Carriage return for Enter, backspace for Backspace; false keeps the
    // character out of the text. Keys that type nothing do not come here.
    std::function<bool(QChar typed)> OnKeyPress;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};
