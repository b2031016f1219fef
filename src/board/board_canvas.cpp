#include "board/board_canvas.h"

#include "board/built_in_image.h"
#include "board/layout.h"
#include "board/ratio_watch.h"

#include <QEvent>
#include <QLabel>
#include <QPaintEvent>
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

// Only controls placed with autoSize follow their text; the others keep the designed box.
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
        // The top left corner stays, so the box grows to the right and down.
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
    expected_.reset();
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
    // The first call waits for the decoding if it is still running. get() leaves the future
    // invalid, so later calls go straight to the stored pixmap.
    if (decoding_.valid())
        picture_ = QPixmap::fromImage(decoding_.get());
    return picture_;
}

void BoardCanvas::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // The street under the picture's card is hidden by it: it is not drawn there, which
    // halves the work of each frame of an animated picture. At a fractional scale the card's
    // edge may fall inside a device pixel, and the street is drawn whole.
    const double ratio = devicePixelRatioF();
    if (!questionPicture_.isNull() && ratio == std::floor(ratio))
        painter.setClipRegion(event->region() - QRegion(cardRect()));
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
    if (!questionPicture_.isNull()) {
        painter.setClipping(false);
        paintQuestionPicture(painter);
    }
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
    const QSize before = questionPicture_.size();
    questionPicture_ = image;
    scaledQuestionPicture_ = QImage();
    exactQuestionPicture_ = QImage();
    // An animation's next frame stands where the last one did: only its card is drawn anew,
    // and the street's controls stay masked as they are.
    if (image.size() == before)
        return update(cardRect());
    maskOffPicture();
    update(mapRect(layout::kQuestionPictureArea));
}

QSize BoardCanvas::pictureBox() const
{
    if (expected_)
        return boardScale(expected_->size).map(layout::kQuestionPictureArea).size() *
               expected_->ratio;
    return mapRect(layout::kQuestionPictureArea).size() * devicePixelRatioF();
}

void BoardCanvas::expectSize(QSize size, qreal ratio)
{
    const QSize before = pictureBox();
    if (!size.isValid() || (size == this->size() && ratio == devicePixelRatioF()))
        expected_.reset();
    else
        expected_ = Expected{size, ratio};
    if (pictureBox() != before)
        emit pictureAreaChanged();
}

QRect BoardCanvas::questionPictureRect(QSize imageSize) const
{
    const QRect area = mapRect(layout::kQuestionPictureArea);
    if (imageSize.isEmpty())
        return {};
    // The image is scaled up or down to fit with its proportions kept, then centred: 200 by 100 in
    // an area of 400 by 400 becomes 400 by 200, with 100 free above and below.
    const QSize size = imageSize.scaled(area.size(), Qt::KeepAspectRatio);
    return QRect(area.x() + (area.width() - size.width()) / 2,
                 area.y() + (area.height() - size.height()) / 2, size.width(), size.height());
}

// Whether the picture as made is drawn pixel for pixel at the board's size now.
bool BoardCanvas::pictureIsExact() const
{
    const double ratio = devicePixelRatioF();
    const QSize device =
        (QSizeF(questionPictureRect(questionPicture_.size()).size()) * ratio).toSize();
    const QSize made = questionPicture_.size();
    return std::abs(made.width() - device.width()) <= 1 &&
           std::abs(made.height() - device.height()) <= 1;
}

// The card the picture is drawn on: the picture's own place, as large as it is drawn.
QRect BoardCanvas::cardRect() const
{
    const QRect target = questionPictureRect(questionPicture_.size());
    if (questionPicture_.isNull() || !pictureIsExact())
        return target;
    const QSize shown = (QSizeF(questionPicture_.size()) / devicePixelRatioF()).toSize();
    return QRect(QPoint(target.x() + (target.width() - shown.width()) / 2,
                        target.y() + (target.height() - shown.height()) / 2),
                 shown);
}

// A picture made for this size is drawn pixel for pixel; one made for another size (the board
// was just resized, its new copy is still being made) is scaled smoothly meanwhile.
void BoardCanvas::paintQuestionPicture(QPainter& painter)
{
    const double ratio = devicePixelRatioF();
    const QRect card = cardRect();
    painter.fillRect(card, kCard);
    if (pictureIsExact()) {
        if (exactQuestionPicture_.isNull() || exactQuestionPicture_.devicePixelRatio() != ratio) {
            exactQuestionPicture_ = questionPicture_;
            exactQuestionPicture_.setDevicePixelRatio(ratio);
        }
        painter.drawImage(card.topLeft(), exactQuestionPicture_);
        return;
    }
    const QSize device = (QSizeF(card.size()) * ratio).toSize();
    // A picture smaller than its place (an animation's frames are kept their own size) is
    // drawn larger as it is painted, smoothly, only where it is painted.
    if (questionPicture_.width() < device.width()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(card), questionPicture_);
        return;
    }
    if (scaledQuestionPicture_.size() != device) {
        scaledQuestionPicture_ =
            questionPicture_.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        scaledQuestionPicture_.setDevicePixelRatio(ratio);
    }
    painter.drawImage(card.topLeft(), scaledQuestionPicture_);
}
