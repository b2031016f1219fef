#pragma once

#include "board/picture_shelf.h"

#include <QObject>
#include <QString>

#include <optional>

class Form1;

// The pictures of the questions on the board. The game never looks at them: after every
// event the board handles, this view reads the board as it stands and shows what belongs
// there. From the click on a number, the question's picture fills the picture area above the
// numbers; once the answer is on the board, the answer's picture takes its place where there
// is one; with the judgment the street is back. The pictures of the round's questions still
// to come (and of the next round's, once it can be opened) are prepared ahead at the size the
// board is drawn at.
//
// A picture that cannot be shown leaves the question as it would be without it; why it
// cannot is there for the host console (failure()) and on the standard error.
class QuestionPictures : public QObject {
    Q_OBJECT
  public:
    // Made with the board, which it reads; the board's controls are made first.
    explicit QuestionPictures(Form1& board);

    // Reads the board again.
    void refresh();
    // Reads the board again once the event now handled is over: a board restarted to be
    // rebuilt from its journal goes through its handlers unheard, and is read when it is whole.
    void refreshAfterThisEvent();
    // No picture is made ready until release(): the board's first frame needs none, so their
    // decoding waits for it. The board reads itself again on release.
    void hold() { held_ = true; }
    void release();

    // The open question's slot, or 0 while none is open.
    int openQuestion() const { return open_; }
    // The picture of the open question's side, ready or not; null when none is ready.
    const QImage* image(PictureSide side) const;
    // The open question's side names a picture.
    bool names(PictureSide side) const;
    // Why the open question's picture of that side is not shown, in Russian; empty when it
    // is, or is still being made ready.
    QString failure(PictureSide side) const;

    PictureShelf& shelf() { return shelf_; }

  signals:
    // What image() or failure() gives has changed.
    void changed();

  private:
    void prepareAhead(int roundStart);
    void show();
    void arrived(PictureKey key);

    Form1& board_;
    PictureShelf shelf_;
    int open_ = 0;
    bool answerShown_ = false;
    std::optional<PictureKey> shown_;
    bool held_ = false;
};
