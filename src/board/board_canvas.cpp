#include "board/board_canvas.h"

#include "board/layout.h"

#include <QLabel>
#include <QPainter>

#include <algorithm>
#include <cmath>

BoardCanvas::BoardCanvas(QWidget* parent)
    : QWidget(parent),
      decoding_(
          std::async(std::launch::async, [] { return QImage(QStringLiteral(":/background.jpg")); }))
{
    setObjectName(QStringLiteral("Board"));
    setMinimumSize(layout::kClientSize / 2);
}

QSize BoardCanvas::sizeHint() const { return layout::kClientSize; }

QRect BoardCanvas::mapRect(QRect designed) const
{
    // Each edge is rounded once, margin included, so that no edge lies more than half a
    // pixel from where the exact scale puts it.
    const auto edge = [this](int designedEdge, double margin) {
        return int(std::lround(margin + designedEdge * scale_));
    };
    const int left = edge(designed.x(), origin_.x());
    const int top = edge(designed.y(), origin_.y());
    const int right = edge(designed.x() + designed.width(), origin_.x());
    const int bottom = edge(designed.y() + designed.height(), origin_.y());
    return QRect(left, top, right - left, bottom - top);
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
    origin_ = QPointF((width() - designed.width() * scale_) / 2,
                      (height() - designed.height() * scale_) / 2);
    scaledPicture_ = QPixmap();
    scaledQuestionPicture_ = QImage();
    for (Placed& placed : placed_)
        applyPlace(placed);
    emit pictureAreaChanged();
}

void BoardCanvas::resizeEvent(QResizeEvent*) { relayout(); }

const QPixmap& BoardCanvas::picture()
{
    if (decoding_.valid())
        picture_ = QPixmap::fromImage(decoding_.get());
    return picture_;
}

void BoardCanvas::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Button));
    const QRect target = mapRect(QRect(QPoint(0, 0), layout::kPictureSize));
    if (target.size() == picture().size()) {
        painter.drawPixmap(target.topLeft(), picture_);
    } else {
        if (scaledPicture_.size() != target.size())
            scaledPicture_ =
                picture_.scaled(target.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        painter.drawPixmap(target.topLeft(), scaledPicture_);
    }
    if (!questionPicture_.isNull())
        paintQuestionPicture(painter);
}

void BoardCanvas::setQuestionPicture(const QImage& image)
{
    if (image.isNull() && questionPicture_.isNull())
        return;
    if (!image.isNull() && image.cacheKey() == questionPicture_.cacheKey())
        return;
    questionPicture_ = image;
    scaledQuestionPicture_ = QImage();
    exactQuestionPicture_ = QImage();
    update(mapRect(layout::kQuestionPictureArea));
}

QSize BoardCanvas::pictureBox() const
{
    return mapRect(layout::kQuestionPictureArea).size() * devicePixelRatioF();
}

QRect BoardCanvas::questionPictureRect(QSize imageSize) const
{
    const QRect area = mapRect(layout::kQuestionPictureArea);
    if (imageSize.isEmpty())
        return {};
    const QSize size = imageSize.scaled(area.size(), Qt::KeepAspectRatio);
    return QRect(area.x() + (area.width() - size.width()) / 2,
                 area.y() + (area.height() - size.height()) / 2, size.width(), size.height());
}

// A picture made for this size is drawn pixel for pixel; one made for another size (the board
// was just resized, its new copy is still being made) is scaled smoothly meanwhile.
void BoardCanvas::paintQuestionPicture(QPainter& painter)
{
    const double ratio = devicePixelRatioF();
    const QRect target = questionPictureRect(questionPicture_.size());
    const QSize device = (QSizeF(target.size()) * ratio).toSize();
    const QSize made = questionPicture_.size();
    if (std::abs(made.width() - device.width()) <= 1 &&
        std::abs(made.height() - device.height()) <= 1) {
        if (exactQuestionPicture_.isNull() || exactQuestionPicture_.devicePixelRatio() != ratio) {
            exactQuestionPicture_ = questionPicture_;
            exactQuestionPicture_.setDevicePixelRatio(ratio);
        }
        const QSize shown = (QSizeF(made) / ratio).toSize();
        painter.drawImage(QPoint(target.x() + (target.width() - shown.width()) / 2,
                                 target.y() + (target.height() - shown.height()) / 2),
                          exactQuestionPicture_);
        return;
    }
    if (scaledQuestionPicture_.size() != device) {
        scaledQuestionPicture_ =
            questionPicture_.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        scaledQuestionPicture_.setDevicePixelRatio(ratio);
    }
    painter.drawImage(target.topLeft(), scaledQuestionPicture_);
}
