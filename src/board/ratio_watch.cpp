/*
 * Compares the widget's pixel ratio with the last one seen on each paint and screen change, and
 * lets every event through to the widget.
 */
#include "board/ratio_watch.h"

#include <QEvent>
#include <QMetaObject>
#include <QWidget>

RatioWatch::RatioWatch(QWidget& widget, std::function<void()> changed)
    : QObject(&widget), widget_(widget), changed_(std::move(changed)),
      ratio_(widget.devicePixelRatioF())
{
    widget_.installEventFilter(this);
}

bool RatioWatch::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != &widget_ ||
        (event->type() != QEvent::Paint && event->type() != QEvent::ScreenChangeInternal))
        return false;
    const qreal ratio = widget_.devicePixelRatioF();
    if (ratio == ratio_)
        return false;
    // Stored before the queued call, so further paints at this ratio queue nothing more.
    ratio_ = ratio;
    QMetaObject::invokeMethod(
        this, [this] { changed_(); }, Qt::QueuedConnection);
    return false;
}
