/*
 * Shows the progress of long work on the GUI thread and lets Escape end it. The object lives as
 * long as the work: its constructor starts the clock and filters the whole application's events,
 * and its destructor undoes both the filter and what was shown. In between, the work calls
 * Report(), which at intervals updates the bar and runs the event loop. The filter can note an
 * Escape during that run, and the same Report() then throws.
 */
#include "StatusProgress.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QProgressBar>
#include <QStatusBar>

#include <algorithm>
#include <utility>

namespace {

const QString kEscapeCancels = QStringLiteral("(Esc cancels)");

constexpr int kBarSteps = 1000;
constexpr int kBarWidth = 200;
// Shared by all instances in the process, so a changed value stays until it is set again.
int showAfterMilliseconds = StatusProgress::kShowAfter;
int lookEveryMilliseconds = StatusProgress::kLookEvery;

// The user's input, dropped while the work runs.
// clang-format off
constexpr QEvent::Type kHeldBack[] = {
    QEvent::KeyPress, QEvent::KeyRelease, QEvent::Shortcut, QEvent::InputMethod,
    QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick, QEvent::MouseMove, QEvent::Wheel,
    QEvent::TouchBegin, QEvent::TouchUpdate, QEvent::TouchEnd, QEvent::TabletPress, QEvent::TabletMove, QEvent::TabletRelease,
    QEvent::ContextMenu, QEvent::DragEnter, QEvent::DragMove, QEvent::Drop,
};
// clang-format on

bool isHeldBack(QEvent::Type type) { return std::find(std::begin(kHeldBack), std::end(kHeldBack), type) != std::end(kHeldBack); }

} // namespace

StatusProgress::StatusProgress(QWidget& widget, QString what)
    : window_(qobject_cast<QMainWindow*>(widget.window()))
    , what_(std::move(what))
{
    running_.start();
    qApp->installEventFilter(this);
}

StatusProgress::~StatusProgress()
{
    qApp->removeEventFilter(this);
    // Still negative means that no bar or cursor was ever put up, so there is nothing to take
    // back.
    if (lookedAt_ < 0)
        return;
    QApplication::restoreOverrideCursor();
    // The guarded pointer is null if the status bar has already deleted the bar along with itself,
    // and deleting null does nothing.
    delete bar_;
    if (!window_)
        return;
    window_->statusBar()->clearMessage();
    if (!statusBarWasShown_)
        window_->statusBar()->hide();
}

void StatusProgress::SetShowAfter(int milliseconds) { showAfterMilliseconds = milliseconds; }

void StatusProgress::SetLookEvery(int milliseconds) { lookEveryMilliseconds = milliseconds; }

void StatusProgress::Report(std::uint64_t done, std::uint64_t total)
{
    const qint64 now = running_.elapsed();
    if (now < showAfterMilliseconds)
        return;
    // The first report past the delay goes straight on. After a look at 300 ms, one at 310 returns
    // here and one at 316 goes through.
    if (lookedAt_ < 0)
        showBar();
    else if (now - lookedAt_ < lookEveryMilliseconds)
        return;
    // Computed in double, as 1000 times a large 64-bit count could overflow: 1 of 4 gives 250. A
    // total of 0 shows an empty bar instead of dividing by it.
    if (bar_)
        bar_->setValue(total == 0 ? 0 : static_cast<int>(static_cast<double>(kBarSteps) * static_cast<double>(done) / static_cast<double>(total)));
    lookedAt_ = now;
    letPaint();
    // Thrown here and not in the filter, since an exception must not pass through Qt's event
    // dispatch.
    if (cancelled_)
        throw Cancelled();
}

void StatusProgress::PaintNow() { letPaint(); }

// The input that comes meanwhile is dropped by the filter below.
void StatusProgress::letPaint() { QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers | QEventLoop::X11ExcludeTimers); }

// The text as the status bar's message, which never widens the window, and
// the bar at its right end.
void StatusProgress::showBar()
{
    QApplication::setOverrideCursor(Qt::BusyCursor);
    // Without a main window the busy cursor is the only sign, and bar_ stays null, which Report()
    // checks for.
    if (!window_)
        return;
    QStatusBar* statusBar = window_->statusBar();
    // Noted before show() below, so that the destructor can hide a status bar that was hidden
    // before.
    statusBarWasShown_ = statusBar->isVisible();
    bar_ = new QProgressBar;
    bar_->setRange(0, kBarSteps);
    bar_->setFixedWidth(kBarWidth);
    statusBar->addPermanentWidget(bar_);
    statusBar->showMessage(what_ + QLatin1Char(' ') + kEscapeCancels);
    statusBar->show();
}

bool StatusProgress::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // Only noted here; as a key press, the event is then dropped with the other input at the end.
    if (type == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
        cancelled_ = true;
    // The window manager's close is refused; the program's own closes go on.
    if (type == QEvent::Close && event->spontaneous()) {
        event->ignore();
        return true;
    }
    return isHeldBack(type) || QObject::eventFilter(watched, event);
}
