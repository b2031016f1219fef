#pragma once

#include <QLabel>

#include <vector>

// A label for the question and answer strips. Its text wraps at word boundaries; a text
// that does not fit the strip is drawn in a smaller font, step by step down to a readable
// minimum, and what still does not fit is cut with an ellipsis. The label keeps its whole
// text (the game reads it back, a screen reader reads it aloud); only the drawing shrinks.
// However long the text, only as much of it is laid out as could ever fit the strip.
class FittingLabel : public QLabel {
    Q_OBJECT
  public:
    explicit FittingLabel(QWidget* parent = nullptr);

    QSize sizeHint() const override { return size(); }
    QSize minimumSizeHint() const override { return {0, 0}; }

    // What the last drawing used, for the board's tests.
    int fittedPixelSize() const;
    bool fittedElided() const;

    // The smallest font, as a share of the label's own font size.
    static constexpr double kMinimumScale = 0.6;
    // No strip can show more characters than this at its smallest font.
    static constexpr qsizetype kMostCharacters = 4096;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    struct Line {
        QString text;
        int top;
        int height;
    };
    struct Fit {
        QString text;
        QSize size;
        QFont labelFont; // the label's own font, which the fit was made for
        QFont font;      // the font the text is drawn in, perhaps smaller
        int pixels = 0;
        bool elided = false;
        std::vector<Line> lines;
    };

    const Fit& fit() const;
    Fit computeFit() const;

    mutable Fit fit_;
};
