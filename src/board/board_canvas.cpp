#include "board/board_canvas.h"

#include "board/built_in_image.h"
#include "board/layout.h"
#include "board/ratio_watch.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <cmath>

namespace {

// The card a picture stands on: what its transparent parts show.
constexpr QColor kCard(255, 255, 255);

} // namespace

BoardCanvas::BoardCanvas(QWidget* parent)
    : QWidget(parent),
      decoding_(
          std::async(std::launch::async, [] { return builtInImage(":/background.jpg", "jpeg"); }))
{
    setObjectName(QStringLiteral("Board"));
    setMinimumSize(layout::kClientSize / 2);
    // On a screen of another scale the picture area has other device pixels.
    new RatioWatch(*this, [this] { emit pictureAreaChanged(); });
}

QSize BoardCanvas::sizeHint() const { return layout::kClientSize; }

QRect BoardCanvas::mapRect(QRect designed) const { return scale_.map(designed); }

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
    font.setPixelSize(scale_.fontPixels(placed.fontPixels));
    placed.control->setFont(font);
    placed.control->setGeometry(fittedRect(placed));
}

void BoardCanvas::relayout()
{
    scale_ = boardScale(size());
    scaledPicture_ = QPixmap();
    scaledQuestionPicture_ = QImage();
    for (Placed& placed : placed_)
        applyPlace(placed);
    maskOffPicture();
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

void BoardCanvas::keepOffPicture(QWidget* control)
{
    offPicture_.push_back(control);
    control->installEventFilter(this);
}

QRect BoardCanvas::shownPictureRect() const
{
    return questionPicture_.isNull() ? QRect() : questionPictureRect(questionPicture_.size());
}

// A control partly over the picture is masked where the picture is; one the picture covers
// whole is not drawn at all (an empty mask would be no mask).
void BoardCanvas::maskOffPicture()
{
    const QRect picture = shownPictureRect();
    for (QWidget* control : offPicture_) {
        const QRect place = control->geometry();
        if (picture.isNull() || !place.intersects(picture) || picture.contains(place))
            control->clearMask();
        else
            control->setMask(QRegion(control->rect()) -
                             QRegion(picture.translated(-place.topLeft())));
    }
}

bool BoardCanvas::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Paint)
        return false;
    const auto* control = qobject_cast<QWidget*>(watched);
    const QRect picture = shownPictureRect();
    return control && !picture.isNull() && picture.contains(control->geometry());
}

void BoardCanvas::setQuestionPicture(const QImage& image)
{
    if (image.isNull() && questionPicture_.isNull())
        return;
    if (!image.isNull() && image.cacheKey() == questionPicture_.cacheKey())
        return;
    questionPicture_ = image;
    scaledQuestionPicture_ = QImage();
    maskOffPicture();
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
        const QPoint at(target.x() + (target.width() - shown.width()) / 2,
                        target.y() + (target.height() - shown.height()) / 2);
        painter.fillRect(QRect(at, shown), kCard);
        painter.drawImage(at, exactQuestionPicture_);
        return;
    }
    if (scaledQuestionPicture_.size() != device) {
        scaledQuestionPicture_ =
            questionPicture_.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        scaledQuestionPicture_.setDevicePixelRatio(ratio);
    }
    painter.fillRect(target, kCard);
    painter.drawImage(target.topLeft(), scaledQuestionPicture_);
}
