/*
 * Maps four keys to slider actions and accepts their events; other keys go to QSlider, which
 * settles acceptance itself, hence the early return.
 */
#include "TrackBar.h"

#include <QKeyEvent>

TrackBar::TrackBar(QWidget* parent)
    : QSlider(Qt::Horizontal, parent)
{
}

void TrackBar::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Up: triggerAction(SliderSingleStepSub); break;
    case Qt::Key_Down: triggerAction(SliderSingleStepAdd); break;
    case Qt::Key_PageUp: triggerAction(SliderPageStepSub); break;
    case Qt::Key_PageDown: triggerAction(SliderPageStepAdd); break;
    default: QSlider::keyPressEvent(event); return;
    }
    event->accept();
}
