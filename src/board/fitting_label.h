#pragma once

#include "board/text_fit.h"

#include <QLabel>

#include <functional>

// A label for the question and answer strips, its text fitted as text_fit.h says. The label
// keeps its whole text (the game reads it back, a screen reader reads it aloud); only the
// drawing shrinks.
//
// A text that takes long to make (a line of many megabytes to decode) comes in two steps:
// its head, all that the drawing ever uses, is drawn first, and the whole text becomes the
// label's text right after that frame has gone out. Both steps draw the same picture.
class FittingLabel : public QLabel {
    Q_OBJECT
  public:
    explicit FittingLabel(QWidget* parent = nullptr);

    // Sets the text at once; a text still to come is dropped.
    void setWholeText(const QString& text);
    // Shows a text whose head is `head`: its first kHeadCharacters characters, or all of it
    // when it is shorter. `whole` makes the whole text, in finishText(), which also runs by
    // itself from the event loop.
    void setTextInTwoSteps(QString head, std::function<QString()> whole);
    // Sends the frame that shows the head (when the window is on the screen), then puts the
    // whole text in place. Nothing to do when no text is to come.
    void finishText();
    bool textToCome() const { return bool(whole_); }

    QSize sizeHint() const override { return size(); }
    QSize minimumSizeHint() const override { return {0, 0}; }

    // What the last drawing used, for the board's tests.
    int fittedPixelSize() const;
    bool fittedElided() const;

    // Enough of a text to draw it as the whole would be drawn: one more character than is
    // laid out tells that the text is cut.
    static constexpr qsizetype kHeadCharacters = text_fit::kMostCharacters + 1;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    // The last fit, and what it was made for.
    struct Fit {
        QString sample;         // the text's first kMostCharacters characters
        bool truncated = false; // the text goes on past the sample
        QSize size;
        QFont labelFont; // the label's own font
        text_fit::Fit fit;
    };

    // The text that is drawn: the head while the whole is to come.
    QString drawnText() const { return whole_ ? head_ : text(); }
    const text_fit::Fit& fit() const;

    mutable Fit fit_;
    QString head_;
    std::function<QString()> whole_;
};
