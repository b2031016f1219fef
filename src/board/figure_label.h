#pragma once

#include <QHash>
#include <QImage>
#include <QLabel>

// The countdown figure. Over the street it is a plain label; over a question's picture its
// letters get a white rim, so that a red figure stays readable on a red sign.
class FigureLabel : public QLabel {
    Q_OBJECT
  public:
    using QLabel::QLabel;
    void setOverPicture(bool over);
    bool overPicture() const { return overPicture_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    // The rimmed figure drawn on a transparent image of the label's size in device pixels.
    QImage rimmed() const;

    bool overPicture_ = false;
    // The rimmed figures drawn so far, by text, for the look they were drawn in: stroking the
    // rim is most of a tick's work, and a countdown shows the same few figures every time.
    mutable QHash<QString, QImage> drawn_;
    mutable QString drawnLook_;
};
