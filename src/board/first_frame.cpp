#include "board/first_frame.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace {

// Waits for the window's first paint; the frame is sent once that paint returns, before the
// next event, so `then` is posted to run after it.
class FirstPaint : public QObject {
  public:
    FirstPaint(QWidget* window, std::function<void()> then)
        : QObject(window), then_(std::move(then))
    {
        window->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, parent(), std::move(then_));
            deleteLater();
        }
        return false;
    }

  private:
    std::function<void()> then_;
};

} // namespace

void afterFirstFrame(QWidget* window, std::function<void()> then)
{
    new FirstPaint(window, std::move(then));
}
