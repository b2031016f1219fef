#include "keys/pointer_hider.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

PointerHider::PointerHider(QWidget* window, int idleMs) : window_(window)
{
    idle_.setSingleShot(true);
    idle_.setInterval(idleMs);
    connect(&idle_, &QTimer::timeout, this, &PointerHider::rest);
    qApp->installEventFilter(this);
    wake();
}

// The mouse as the platform reports it to the window, whether or not a widget tracks it.
// Only a move to a new place counts: Qt repeats the last position when widgets come and go
// under a resting pointer.
bool PointerHider::isPointerEvent(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseMove && type != QEvent::MouseButtonPress)
        return false;
    if (!window_ || watched != window_->windowHandle())
        return false;
    const QPointF position = static_cast<QMouseEvent*>(event)->globalPosition();
    const bool moved = type == QEvent::MouseButtonPress || lastPosition_ != position;
    lastPosition_ = position;
    return moved;
}

bool PointerHider::eventFilter(QObject* watched, QEvent* event)
{
    if (isPointerEvent(watched, event) ||
        (event->type() == QEvent::WindowStateChange && watched == window_))
        wake();
    return false;
}

void PointerHider::wake()
{
    if (!window_)
        return;
    if (hidden_) {
        window_->unsetCursor();
        hidden_ = false;
    }
    if (window_->isFullScreen())
        idle_.start();
    else
        idle_.stop();
}

void PointerHider::rest()
{
    if (!window_ || !window_->isFullScreen())
        return;
    window_->setCursor(Qt::BlankCursor);
    hidden_ = true;
}
