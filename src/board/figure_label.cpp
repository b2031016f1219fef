/*
 * Draws the label's text as an outlined path when it lies over a picture, and leaves the painting
 * to QLabel otherwise or when the text is empty.
 */
#include "board/figure_label.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

void FigureLabel::setOverPicture(bool over)
{
    if (over == overPicture_)
        return;
    overPicture_ = over;
    update();
}

void FigureLabel::paintEvent(QPaintEvent* event)
{
    if (!overPicture_ || text().isEmpty()) {
        QLabel::paintEvent(event);
        return;
    }
    // Where QLabel puts a centred line of this font.
    const QFontMetricsF metrics(font());
    const double x = (width() - metrics.horizontalAdvance(text())) / 2;
    const double baseline = (height() - metrics.height()) / 2 + metrics.ascent();
    QPainterPath path;
    path.addText(QPointF(x, baseline), font(), text());
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double rim = std::max(2.0, font().pixelSize() / 16.0);
    // The pen is centred on the outline, so half its width falls outside the letters: a 64 pixel
    // font gives a rim of 4 and a pen of 8. The fill comes afterwards and covers the inner half.
    painter.strokePath(path, QPen(Qt::white, 2 * rim, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.fillPath(path, palette().color(QPalette::WindowText));
}
