#pragma once

#include "board/text_fit.h"
#include "names/control_names.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

// The question strip or the answer strip as the board lays it out on a canvas of a given
// size, and a caption drawn on it as the board draws it, with no window: what the file's
// check judges and the editor's preview shows is the board's own drawing.
struct StripDrawing {
    // The strip `strip` on a canvas of `canvas` pixels.
    StripDrawing(control::Name strip, QSize canvas);

    // The fit of a caption as the game sets it: control characters shown as the board
    // shows them.
    text_fit::Fit fit(const QString& caption) const;
    // The strip with that caption, as the board draws it, at `devicePixelRatio`.
    QImage draw(const QString& caption, qreal devicePixelRatio = 1.0) const;

    QRect rect; // on the canvas
    QFont font; // the strip's own font at this size
    QColor background;
    QColor text;
};
