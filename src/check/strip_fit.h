#pragma once

#include "board/strip_drawing.h"

#include <QImage>
#include <QSize>
#include <QString>

// How the board fits a text into its question strip or answer strip in a window of a given
// size: the board's own fitting and layout, with no window, so the verdict is the one the
// host will see.
class StripFitter {
  public:
    // A window of `window` pixels, its menu bar included; with no size, the board's window
    // as it opens, its client area at the designed 934x616.
    explicit StripFitter(QSize window = QSize());
    // The board's client area in that window.
    QSize clientSize() const { return client_; }
    // The size the host knows this board by, "1920×1080" for a window of that size, the
    // client area's "934×616" for the board as it opens.
    QString sizeName() const;

    struct Fit {
        bool shrunk = false; // drawn smaller than the strip's font
        bool cut = false;    // cut with "…" even at the smallest font
        int pixels = 0;      // the font size it is drawn in
        int fullPixels = 0;  // the strip's own font size at this window size
    };
    Fit question(const QString& text) const;
    Fit answer(const QString& text) const;
    // The strip as the board draws it with that text.
    QImage questionImage(const QString& text, qreal devicePixelRatio = 1.0) const;
    QImage answerImage(const QString& text, qreal devicePixelRatio = 1.0) const;

  private:
    static Fit fit(const StripDrawing& strip, const QString& text);

    QSize window_;
    QSize client_;
    StripDrawing question_;
    StripDrawing answer_;
};
