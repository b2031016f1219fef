#pragma once

#include "check/question_check.h"
#include "editor/game_rows.h"

#include <QImage>
#include <QWidget>

class QLabel;

namespace editor {

class ScaledImage;

// A question and its answer as the board will show them: its own question strip and answer
// strip, at the designed size and full screen at 1920x1080. The full-screen strips are drawn
// scaled down to fit the editor; the images themselves are kept whole. A text the board cuts
// off even at its smallest font is told below them: which, on which board, and why.
class StripPreview : public QWidget {
    Q_OBJECT
  public:
    explicit StripPreview(const question_check::Boards& boards, QWidget* parent = nullptr);

    void showRow(const Row& row);

    struct Strips {
        QImage question;
        QImage answer;
        StripFitter::Fit questionFit;
        StripFitter::Fit answerFit;
    };
    const Strips& designed() const { return designed_; }
    const Strips& fullScreen() const { return fullScreen_; }
    // What is cut, in Russian; empty when both texts show whole on both boards.
    QString cutNote() const;

  private:
    Strips drawn(const StripFitter& fitter, const Row& row) const;

    const question_check::Boards& boards_;
    Strips designed_;
    Strips fullScreen_;
    ScaledImage* designedView_;
    ScaledImage* fullScreenView_;
    QLabel* cut_;
};

} // namespace editor
