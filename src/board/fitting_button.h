#pragma once

#include "board/text_fit.h"

#include <QPushButton>

// A judge button whose caption may be a team's name: a caption that fits on one line at the
// button's font is drawn as any button draws it; a longer one wraps and shrinks as the strips'
// texts do (text_fit.h), centred on the button. The button keeps its whole caption, which the
// game reads back and a screen reader reads aloud.
class FittingButton : public QPushButton {
    Q_OBJECT
  public:
    using QPushButton::QPushButton;

    // What the last drawing used, for the board's tests: the caption's pixel size, and
    // whether it was cut.
    int fittedPixelSize() const { return fit_.pixels; }
    bool fittedElided() const { return fit_.elided; }
    int fittedLines() const { return int(fit_.lines.size()); }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    // Where the caption goes: the button less its frame.
    QRect captionBox() const;

    text_fit::Fit fit_;
};
