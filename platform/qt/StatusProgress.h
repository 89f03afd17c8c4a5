#pragma once
// Long work on the GUI thread, as the user sees it: once it has run 300 ms, a
// bar in the main window's status bar says what is done and how far it got;
// the windows go on painting, and the user's input is held back but for
// Escape, which cancels the work.
//
// While the work reports, the event loop runs for painting only: timers (the
// background pass over the range states, the caret's blink) and socket
// notifiers (a watched file, a second start handing over its files) wait, and
// key presses, mouse buttons and moves, the wheel, drag and drop, context
// menus and the window manager's close requests are dropped, so that nothing
// the user does reaches a document in the middle of an operation. An Escape
// press makes the next report throw Cancelled.

#include "Progress.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>

class QMainWindow;
class QProgressBar;
class QWidget;

class StatusProgress final : public QObject, public Progress {
public:
    // Work on behalf of `widget`; the bar goes into the status bar of the main
    // window that holds it, none when it is in none. `what` names the work.
    StatusProgress(QWidget& widget, QString what);
    ~StatusProgress() override;
    StatusProgress(const StatusProgress&) = delete;
    StatusProgress& operator=(const StatusProgress&) = delete;

    void Report(std::uint64_t done, std::uint64_t total) override;
    // Lets the windows paint what they show now, however short the work has
    // run: the first lines of a file, while the rest is read.
    void PaintNow();

    // How long work runs before it shows and looks at input: kShowAfter
    // milliseconds, unless a test makes it less.
    static constexpr int kShowAfter = 300;
    static void SetShowAfter(int milliseconds);
    // How long it then goes on before it looks again: often enough for a
    // smooth bar and a quick answer to Escape, seldom enough to cost the work
    // nothing; a test makes it look at every report.
    static constexpr int kLookEvery = 16;
    static void SetLookEvery(int milliseconds);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showBar();
    static void letPaint();

    QPointer<QMainWindow> window_;
    QString what_;
    QElapsedTimer running_;
    qint64 lookedAt_ = -1;           // when the events were last let through, in ms of running_
    QPointer<QProgressBar> bar_;     // in the status bar, once shown
    bool statusBarWasShown_ = false; // before the panel went into it
    bool cancelled_ = false;
};
