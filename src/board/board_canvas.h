#pragma once

#include "board/board_scale.h"

#include <QImage>
#include <QPixmap>
#include <QWidget>

class QPainter;

#include <future>
#include <optional>
#include <vector>

class QLabel;

// The client area of the board. It draws the background picture and holds every control at
// its place from the layout. When the window is larger than the board, the whole board is
// scaled uniformly to the largest size that fits, centred, the margin filled with the panel
// colour: places, fonts and the picture all scale together, and text is drawn anew at the
// new size. At the designed size it is exactly the fixed layout.
class BoardCanvas : public QWidget {
    Q_OBJECT
  public:
    explicit BoardCanvas(QWidget* parent = nullptr);

    // Puts a control under the canvas's care at its place and font size at 96 dpi.
    void place(QWidget* control, QRect rect, int fontPixels, bool autoSize);
    // A label that sizes itself to its text has a new caption.
    void captionChanged(QLabel* label);

    double scale() const { return scale_.scale; }
    // A rectangle of the fixed layout as drawn now.
    QRect mapRect(QRect designed) const;

    QSize sizeHint() const override;

    // A control of the street that is not drawn where a picture is: it stays as it is, shown,
    // and the picture is seen in its place; around the picture it is drawn as ever.
    void keepOffPicture(QWidget* control);

    // The picture of the open question, drawn over the street in the picture area as large
    // as fits, centred, its proportions kept, on a plain card that hides the street behind
    // its transparent parts; a null image shows the street alone. The image is best made at
    // pictureBox().
    void setQuestionPicture(const QImage& image);
    bool showsQuestionPicture() const { return !questionPicture_.isNull(); }
    // The picture area as drawn now, in device pixels; while a size is expected, as it will be
    // drawn at that size.
    QSize pictureBox() const;
    // The size the canvas is about to have and the pixel ratio of its screen (its window on
    // its way to full screen on a screen it is not on yet): pictures are made for it from now
    // on, not for the size they would be made anew for once it is there. The expectation goes
    // with the canvas's next resize, whatever size that gives, or with an invalid size.
    void expectSize(QSize size, qreal ratio);
    // Where a picture of that size is drawn now, in the canvas's own coordinates.
    QRect questionPictureRect(QSize imageSize) const;

  signals:
    // The board is drawn at another size, or on a screen of another scale: pictures are best
    // made anew at pictureBox().
    void pictureAreaChanged();

  protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    struct Placed {
        QWidget* control;
        QRect designed;
        int fontPixels;
        bool autoSize;
    };
    void relayout();
    void applyPlace(Placed& placed);
    QRect fittedRect(const Placed& placed) const;
    const QPixmap& picture();
    void paintQuestionPicture(QPainter& painter);
    bool pictureIsExact() const;
    QRect cardRect() const;
    QRect shownPictureRect() const;
    void maskOffPicture();

    std::vector<Placed> placed_;
    std::vector<QWidget*> offPicture_;
    std::future<QImage> decoding_;
    QPixmap picture_;
    QPixmap scaledPicture_;
    QImage questionPicture_;
    QImage scaledQuestionPicture_;
    // The picture as made, marked with the screen's pixel ratio once: marking it at each frame
    // would copy the whole picture for every tick of a countdown drawn over it.
    QImage exactQuestionPicture_;
    BoardScale scale_;
    struct Expected {
        QSize size;
        qreal ratio = 1;
    };
    std::optional<Expected> expected_;
};
