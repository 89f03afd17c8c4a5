#include "NumberEdit.h"

#include "Commands.h"

#include <QKeyEvent>

namespace {

// False when `event` ended in an error, which has then been shown.
bool completes(const std::function<void()>& event)
{
    bool done = false;
    runGuarded([&] {
        event();
        done = true;
    });
    return done;
}

// The character a key types, as Windows hands it to an edit box: none for
// keys that only move or delete.
QChar typedCharacter(const QKeyEvent& event)
{
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return u'\r';
    case Qt::Key_Backspace: return u'\b';
    case Qt::Key_Delete: return {};
    default: break;
    }
    const QString text = event.text();
    return text.size() == 1 ? text.front() : QChar();
}

} // namespace

NumberEdit::NumberEdit(QWidget* parent)
    : TFlatEdit(parent)
{
}

// A refused key stays accepted, so that it reaches no other control.
void NumberEdit::keyPressEvent(QKeyEvent* event)
{
    if (OnKeyDown && !completes([&] { OnKeyDown(event->key()); }))
        return;
    const QChar typed = typedCharacter(*event);
    bool keep = true;
    if (!typed.isNull() && OnKeyPress && !completes([&] { keep = OnKeyPress(typed); }))
        return;
    if (keep)
        TFlatEdit::keyPressEvent(event);
}

void NumberEdit::focusOutEvent(QFocusEvent* event)
{
    TFlatEdit::focusOutEvent(event);
    // Another window or a menu taking the focus is no leaving.
    const Qt::FocusReason reason = event->reason();
    if (OnExit && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
        runGuarded(OnExit);
}

void NumberEdit::mousePressEvent(QMouseEvent* event)
{
    TFlatEdit::mousePressEvent(event);
    selectAll();
}
