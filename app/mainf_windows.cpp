// Where the document windows go in the client area: each new one on the next
// cascade place, and all of them on those places when Cascade runs.

#include "mainf.h"

#include "ScreenPlace.h"
#include "edf.h"

#include <QMdiArea>

#include <algorithm>

namespace {

// The places of cascaded windows: each one step down and to the right of the
// one before, from the top left, and back there when the next would leave the
// area. Windows keep their designed size where the area holds it with room for
// kStepsToSpare steps; else they are made smaller, down to the least size a
// window takes.
constexpr int kStepsToSpare = 4;

class CascadePlaces {
public:
    CascadePlaces(QSize area, QSize designed, QSize least, int step)
        : step_(std::max(step, 1))
    {
        const int spare = kStepsToSpare * step_;
        size_ = designed.boundedTo(area - QSize(spare, spare)).expandedTo(least);
        const QSize room = area - size_;
        places_ = std::max(0, std::min(room.width(), room.height()) / step_) + 1;
    }

    // The place of the window at `index` (from 0) of a cascade.
    QRect at(int index) const
    {
        const int offset = index % places_ * step_;
        return { QPoint(offset, offset), size_ };
    }

private:
    int step_;
    int places_;
    QSize size_;
};

// The places in `area` for windows like `window`; the whole client area counts,
// as scroll bars shown now go once the windows fit.
CascadePlaces cascadeIn(const QMdiArea& area, const QMdiSubWindow& window)
{
    return { area.contentsRect().size(), TEditForm::kDesignedSize, window.minimumSizeHint(), titleBarHeight(window) };
}

} // namespace

// The only window starts the cascade afresh at the top left.
QRect TMainForm::NextDocumentPlace(const TEditForm& document)
{
    if (area_->subWindowList().size() <= 1)
        nextPlace_ = 0;
    return cascadeIn(*area_, document).at(nextPlace_++);
}

// Minimized windows stay where they are; the front one ends at the front.
void TMainForm::Cascade1Click()
{
    const QList<QMdiSubWindow*> windows = area_->subWindowList(QMdiArea::StackingOrder);
    if (windows.isEmpty())
        return;
    const CascadePlaces places = cascadeIn(*area_, *windows.front());
    nextPlace_ = 0;
    for (QMdiSubWindow* window : windows) {
        if (window->isMinimized())
            continue;
        if (window->isMaximized())
            window->showNormal();
        window->setGeometry(places.at(nextPlace_++));
    }
}
