/*
 * Draws an image in the widget's top left corner, shrunk to fit, with a line round it. Layouts
 * learn the room it wants from sizeHint and heightForWidth, so both setters call updateGeometry to
 * have them asked again.
 */
#include "editor/scaled_image.h"

#include <QPainter>

#include <algorithm>

namespace editor {

ScaledImage::ScaledImage(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setMinimumSize(120, 30);
}

void ScaledImage::setImage(QImage image)
{
    image_ = std::move(image);
    updateGeometry();
    update();
}

void ScaledImage::setHintWidth(int width)
{
    hintWidth_ = width;
    updateGeometry();
}

QSize ScaledImage::sizeHint() const
{
    if (hintWidth_ <= 0 || image_.width() <= hintWidth_)
        return image_.size();
    return QSize(hintWidth_, heightForWidth(hintWidth_));
}

int ScaledImage::heightForWidth(int width) const
{
    if (image_.isNull())
        return 0;
    // The max keeps an image of no width from dividing by zero.
    return std::min(image_.height(), image_.height() * width / std::max(1, image_.width()));
}

void ScaledImage::paintEvent(QPaintEvent*)
{
    if (image_.isNull())
        return;
    // Bounding the target by the image's own size keeps scaled from enlarging it.
    const QSize size =
        image_.size().scaled(rect().size().boundedTo(image_.size()), Qt::KeepAspectRatio);
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(QPoint(0, 0), size), image_);
    // The board's edge, where the strips end.
    painter.setPen(palette().color(QPalette::Mid));
    // A one-pixel pen draws drawRect's right and bottom lines one pixel outside the rectangle,
    // hence the -1s.
    painter.drawRect(QRect(QPoint(0, 0), size).adjusted(0, 0, -1, -1));
}

} // namespace editor
