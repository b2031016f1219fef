#pragma once

#include "board/controls.h"

#include <QImage>
#include <QSize>
#include <QString>

class QLabel;

// How the board fits a text into its question strip or answer strip in a
// window of a given size: the board's own window, canvas and labels, so the verdict is the
// one the host will see. Needs a QApplication; on the offscreen platform nothing is shown.
class StripFitter {
  public:
    // A window of `window` pixels, its menu bar included; with no size, the board's window
    // as it opens, its client area at the designed 934x616.
    explicit StripFitter(QSize window = QSize());
    // The board's client area in that window.
    QSize clientSize() const;
    // The size the host knows this board by, "1920×1080" for a window of that size, the
    // client area's "934×616" for the board as it opens.
    QString sizeName() const;

    struct Fit {
        bool shrunk = false; // drawn smaller than the strip's font
        bool cut = false;    // cut with "…" even at the smallest font
        int pixels = 0;      // the font size it is drawn in
        int fullPixels = 0;  // the strip's own font size at this window size
    };
    Fit question(const QString& text);
    Fit answer(const QString& text);
    // The strip as the board draws it, with the text the last question() or answer() gave it.
    QImage stripImage(control::Name strip) const;

  private:
    Fit fit(control::Name strip, const QString& text);

    BoardControls controls_;
    QSize window_;
};
