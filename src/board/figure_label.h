#pragma once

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
    bool overPicture_ = false;
};
