#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QTimer>

#include <optional>

class QWidget;

// On a projector the mouse pointer should not sit on the board all evening: while the window
// is full screen, the pointer hides once the mouse has rested for a while, and comes back the
// moment the mouse moves or clicks. In a window it always stays.
class PointerHider : public QObject {
    Q_OBJECT
  public:
    static constexpr int kIdleMs = 2000;

    explicit PointerHider(QWidget* window, int idleMs = kIdleMs);

    bool pointerHidden() const { return hidden_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool isPointerEvent(QObject* watched, QEvent* event);
    void wake();
    void rest();

    QPointer<QWidget> window_;
    QTimer idle_;
    bool hidden_ = false;
    std::optional<QPointF> lastPosition_;
};
