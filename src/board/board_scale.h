#pragma once

#include <QPointF>
#include <QRect>
#include <QSize>

// How the board is drawn on a canvas of a given size: the fixed layout scaled uniformly to
// the largest size that fits, centred. At the designed size it is the fixed layout itself.
// A plain value: the canvas draws by it, and so does whatever draws the board's parts
// without a window.
struct BoardScale {
    double scale = 1.0;
    QPointF origin; // where the layout's top-left corner lands

    // A rectangle of the fixed layout as drawn at this scale.
    QRect map(QRect designed) const;
    // A font's pixel size at 96 dpi as drawn at this scale.
    int fontPixels(int designedPixels) const;
};

BoardScale boardScale(QSize canvas);
