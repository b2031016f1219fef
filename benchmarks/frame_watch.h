#pragma once

#include "board/board_window.h"
#include "names/control_names.h"
#include "sound/sound.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QMetaObject>
#include <QObject>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <QWindow>

// Pieces the in-process click benchmarks share: a sound service that plays nothing, the
// watch on a window's next frame, the wait for a window to be on the screen, and a question
// opened to its answer.

class SilentSound : public SoundService {
  public:
    void play(const QString&) override {}
};

// Notes when the window it watches has painted and sent its next frame: it handles the
// window's update request itself, then takes the time.
class FrameWatch : public QObject {
  public:
    explicit FrameWatch(QWidget* window) { window->installEventFilter(this); }
    bool framed = false;
    qint64 atNs = 0;
    QElapsedTimer clock;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::UpdateRequest || framed)
            return false;
        watched->removeEventFilter(this);
        watched->event(event);
        atNs = clock.nsecsElapsed();
        framed = true;
        return true;
    }
};

// Waits (at most 5 s) until the window is exposed, lets the events of its first frames go by,
// and waits for the display server to have them.
inline void settle(QWidget* window)
{
    QElapsedTimer waited;
    waited.start();
    while ((!window->windowHandle() || !window->windowHandle()->isExposed()) &&
           waited.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    for (int n = 0; n < 5; ++n)
        QApplication::processEvents();
    QGuiApplication::sync();
}

// Question `question` of the game (from 0) opened through the window's buttons, the next
// round opened first where one is due, its countdown run out at once and its answer shown:
// the judges can be clicked.
inline void openAndReveal(BoardWindow* window, int question)
{
    QTimer* timer = window->findChild<QTimer*>(control::countdown.spelling());
    if (question > 0 && question % 7 == 0)
        window->button(control::nextRound)->click();
    window->button(control::kNumbers[question % 7])->click();
    while (timer->isActive())
        QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection);
    window->button(control::showAnswer)->click();
}
