#include "board_canvas.h"

#include "layout.h"

#include <QLabel>
#include <QPainter>

#include <algorithm>
#include <cmath>

BoardCanvas::BoardCanvas(QWidget* parent)
    : QWidget(parent), picture_(QStringLiteral(":/background.jpg"))
{
    setObjectName(QStringLiteral("Board"));
    setMinimumSize(layout::kClientSize / 2);
}

QSize BoardCanvas::sizeHint() const { return layout::kClientSize; }

QRect BoardCanvas::mapRect(QRect designed) const
{
    const int left = int(std::lround(designed.x() * scale_));
    const int top = int(std::lround(designed.y() * scale_));
    const int right = int(std::lround((designed.x() + designed.width()) * scale_));
    const int bottom = int(std::lround((designed.y() + designed.height()) * scale_));
    return QRect(left, top, right - left, bottom - top).translated(origin_);
}

void BoardCanvas::place(QWidget* control, QRect rect, int fontPixels, bool autoSize)
{
    placed_.push_back({control, rect, fontPixels, autoSize});
    applyPlace(placed_.back());
}

void BoardCanvas::captionChanged(QLabel* label)
{
    for (Placed& placed : placed_)
        if (placed.control == label && placed.autoSize)
            applyPlace(placed);
}

QRect BoardCanvas::fittedRect(const Placed& placed) const
{
    QRect rect = mapRect(placed.designed);
    const auto* label = qobject_cast<const QLabel*>(placed.control);
    if (placed.autoSize && label && !label->text().isEmpty()) {
        // Measured in the font as drawn now, so the text always fits its box.
        const QSize text = label->fontMetrics().size(0, label->text());
        rect.setSize(text);
    }
    return rect;
}

void BoardCanvas::applyPlace(Placed& placed)
{
    QFont font = placed.control->font();
    font.setPixelSize(std::max(1, int(std::lround(placed.fontPixels * scale_))));
    placed.control->setFont(font);
    placed.control->setGeometry(fittedRect(placed));
}

void BoardCanvas::relayout()
{
    const QSize designed = layout::kClientSize;
    scale_ = std::min(double(width()) / designed.width(), double(height()) / designed.height());
    const QSize drawn(int(std::lround(designed.width() * scale_)),
                      int(std::lround(designed.height() * scale_)));
    origin_ = QPoint((width() - drawn.width()) / 2, (height() - drawn.height()) / 2);
    scaledPicture_ = QPixmap();
    for (Placed& placed : placed_)
        applyPlace(placed);
}

void BoardCanvas::resizeEvent(QResizeEvent*) { relayout(); }

void BoardCanvas::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Button));
    const QRect target = mapRect(QRect(QPoint(0, 0), layout::kPictureSize));
    if (target.size() == picture_.size()) {
        painter.drawPixmap(target.topLeft(), picture_);
        return;
    }
    if (scaledPicture_.size() != target.size())
        scaledPicture_ = picture_.scaled(target.size(), Qt::IgnoreAspectRatio,
                                         Qt::SmoothTransformation);
    painter.drawPixmap(target.topLeft(), scaledPicture_);
}
