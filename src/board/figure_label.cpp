/*
 * Draws the label's text with a white rim while it lies over a picture, and leaves the drawing to
 * QLabel at other times. paintEvent looks the text up among the images already drawn and calls
 * rimmed() only when it is missing. The images hold for one look only, so a change of font, size,
 * colour or pixel ratio drops them all.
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

namespace {

// Enough for every figure of a countdown; more are drawn anew.
constexpr int kMostDrawn = 16;

} // namespace

QImage FigureLabel::rimmed() const
{
    const double ratio = devicePixelRatioF();
    QImage image((QSizeF(size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    // Where QLabel puts a centred line of this font.
    const QFontMetricsF metrics(font());
    const double x = (width() - metrics.horizontalAdvance(text())) / 2;
    const double baseline = (height() - metrics.height()) / 2 + metrics.ascent();
    QPainterPath path;
    path.addText(QPointF(x, baseline), font(), text());
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The pen straddles the outline, so it is twice the rim's width: a 160-pixel font gives a rim
    // of 10 and a pen of 20. A font sized in points reports a pixelSize of -1 and gets the least
    // rim, 2.
    const double rim = std::max(2.0, font().pixelSize() / 16.0);
    painter.strokePath(path, QPen(Qt::white, 2 * rim, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // Filled after the stroke, to cover the half of it that falls inside the letters.
    painter.fillPath(path, palette().color(QPalette::WindowText));
    return image;
}

void FigureLabel::paintEvent(QPaintEvent* event)
{
    if (!overPicture_ || text().isEmpty()) {
        QLabel::paintEvent(event);
        return;
    }
    // Whatever rimmed() reads besides the text must be in this key, or an outdated image would be
    // shown.
    const QString look = QStringLiteral("%1 %2x%3 %4 %5")
                             .arg(font().toString())
                             .arg(width())
                             .arg(height())
                             .arg(palette().color(QPalette::WindowText).rgba())
                             .arg(devicePixelRatioF());
    if (look != drawnLook_ || drawn_.size() >= kMostDrawn) {
        drawn_.clear();
        drawnLook_ = look;
    }
    auto found = drawn_.find(text());
    if (found == drawn_.end())
        found = drawn_.insert(text(), rimmed());
    QPainter(this).drawImage(QPoint(0, 0), *found);
}
