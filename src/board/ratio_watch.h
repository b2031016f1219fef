#pragma once

#include <QObject>

#include <functional>

class QWidget;

// Tells when a widget is drawn at another device pixel ratio than before: its window has moved
// to a screen of another scale, or its screen's scale has changed. Qt tells a widget of a new
// screen, but a new scale on the same screen only shows in the next paint, so both are
// watched. `changed` is called from the event loop, never inside the widget's paint.
class RatioWatch : public QObject {
    Q_OBJECT
  public:
    RatioWatch(QWidget& widget, std::function<void()> changed);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget& widget_;
    std::function<void()> changed_;
    qreal ratio_;
};
