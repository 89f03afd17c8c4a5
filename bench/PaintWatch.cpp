#include "PaintWatch.h"

#include "CustomEditor.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>

namespace {

// The editor whose viewport `watched` is, or null.
const TCustomEditor* editorOf(QObject* watched)
{
    const auto* editor = dynamic_cast<TCustomEditor*>(watched->parent());
    return editor && editor->viewport() == watched ? editor : nullptr;
}

} // namespace

PaintWatch::PaintWatch() { qApp->installEventFilter(this); }

PaintWatch::~PaintWatch() { qApp->removeEventFilter(this); }

bool PaintWatch::PaintAfter(const std::function<void()>& action, const Shows& shows)
{
    QEventLoop loop;
    shows_ = shows;
    painted_ = false;
    quit_ = [&loop] { loop.quit(); };
    QTimer::singleShot(kPatience, &loop, &QEventLoop::quit);
    action();
    if (!painted_)
        loop.exec();
    shows_ = nullptr;
    quit_ = nullptr;
    return painted_;
}

// The filter sees the paint before the editor does: what it shows is asked
// now, and the filter hands the paint on itself, so that it sees it end, also
// inside an opening that lets the windows paint now and then.
bool PaintWatch::eventFilter(QObject* watched, QEvent* event)
{
    const TCustomEditor* painted = event->type() == QEvent::Paint && shows_ && !painting_ ? editorOf(watched) : nullptr;
    if (!painted || painted_ || !shows_(*painted))
        return QObject::eventFilter(watched, event);
    painting_ = true;
    QCoreApplication::sendEvent(watched, event);
    painting_ = false;
    painted_ = true;
    paintedAt_ = std::chrono::steady_clock::now();
    if (quit_)
        quit_();
    return true;
}
