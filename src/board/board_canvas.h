#pragma once

#include <QImage>
#include <QPixmap>
#include <QWidget>

class QPainter;

#include <future>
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

    double scale() const { return scale_; }
    // A rectangle of the fixed layout as drawn now.
    QRect mapRect(QRect designed) const;

    QSize sizeHint() const override;

    // The picture of the open question, drawn over the street in the picture area as large
    // as fits, centred, its proportions kept; a null image shows the street alone. The image
    // is best made at pictureBox().
    void setQuestionPicture(const QImage& image);
    bool showsQuestionPicture() const { return !questionPicture_.isNull(); }
    // The picture area as drawn now, in device pixels.
    QSize pictureBox() const;
    // Where a picture of that size is drawn now, in the canvas's own coordinates.
    QRect questionPictureRect(QSize imageSize) const;

  signals:
    // The board is drawn at another size: pictures are best made anew at pictureBox().
    void pictureAreaChanged();

  protected:
    void paintEvent(QPaintEvent* event) override;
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

    std::vector<Placed> placed_;
    std::future<QImage> decoding_;
    QPixmap picture_;
    QPixmap scaledPicture_;
    QImage questionPicture_;
    QImage scaledQuestionPicture_;
    // The picture as made, marked with the screen's pixel ratio once: marking it at each frame
    // would copy the whole picture for every tick of a countdown drawn over it.
    QImage exactQuestionPicture_;
    double scale_ = 1.0;
    QPointF origin_;
};
