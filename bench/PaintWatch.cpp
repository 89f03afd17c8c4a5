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
    ++round_;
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
// now, and the paint counts as ended once the event loop comes back.
bool PaintWatch::eventFilter(QObject* watched, QEvent* event)
{
    const TCustomEditor* painted = event->type() == QEvent::Paint && shows_ ? editorOf(watched) : nullptr;
    if (painted && shows_(*painted)) {
        QMetaObject::invokeMethod(
            this, [this, round = round_] {
                if (round != round_)
                    return; // a paint an earlier wait asked for
                painted_ = true;
                if (quit_)
                    quit_();
            },
            Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}
