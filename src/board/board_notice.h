#pragma once

#include <QRect>
#include <QString>

class BoardCanvas;
class QLabel;
class QTimer;

// A short line over the picture that tells the host what has just happened off the board's
// own rules, such as an answer's judgment taken back. It lies in the sky of the picture,
// above the countdown figure and left of the scores, so it never hides a score, a button or
// a strip, and it scales with the board like every control. It goes away by itself.
//
// The label is made at its first showing: a board that never shows a notice has no control
// beyond those of the layout.
class BoardNotice {
  public:
    static constexpr QRect kPlace{16, 8, 744, 44}; // designed pixels, as the layout's places
    static constexpr int kFontPixels = 26;
    static constexpr int kShownMs = 2000;

    explicit BoardNotice(BoardCanvas* canvas) : canvas_(canvas) {}

    // Shows `text` (plain text) for `shownMs`, in place of any notice still shown.
    void show(const QString& text, int shownMs = kShownMs);

    // The label once made, for the board's tests.
    QLabel* label() const { return label_; }

  private:
    void make();

    BoardCanvas* canvas_;
    QLabel* label_ = nullptr;
    QTimer* hide_ = nullptr;
};
