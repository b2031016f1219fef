#pragma once

#include "board/picture_player.h"
#include "board/picture_shelf.h"

#include <QObject>
#include <QString>

#include <optional>
#include <vector>

class BoardWindow;
class PictureNames;

// What the pictures follow, as the board tells it after every event it handles.
struct PicturesMoment {
    int open = 0;             // the open question's slot, 0 while none is open
    bool answerShown = false; // the open question's answer is on the board
    // The slots whose pictures are held: the open question's, those of the numbers still
    // shown, and the next round's once it can be opened.
    std::vector<int> wanted;
};

// The pictures of the questions on the board. The game never looks at them: after every
// event the board tells this view where play stands, and it shows what belongs there. From
// the click on a number, the question's picture fills the picture area above the numbers;
// once the answer is on the board, the answer's picture takes its place where there is one;
// with the judgment the street is back. An animated picture plays while it is shown (the
// console shows its first frame). The pictures of the round's questions still to come
// (and of the next round's, once it can be opened) are prepared ahead at the size the board
// is drawn at.
//
// A picture that cannot be shown leaves the question as it would be without it; why it
// cannot is there for the host console (failure()) and on the standard error.
class QuestionPictures : public QObject {
    Q_OBJECT
  public:
    // Draws on `window`, its controls made first; `names` are the pictures the lines name.
    QuestionPictures(BoardWindow& window, const PictureNames& names);

    // Where play stands now.
    void follow(const PicturesMoment& moment);
    // No picture is made ready until release(): the board's first frame needs none, so their
    // decoding waits for it. Where play stands is kept meanwhile, and followed on release.
    void hold() { held_.emplace(); }
    void release();

    // The open question's slot, or 0 while none is open.
    int openQuestion() const { return moment_.open; }
    // The picture of the open question's side, ready or not; null when none is ready.
    const QImage* image(PictureSide side) const;
    // The open question's side names a picture.
    bool names(PictureSide side) const;
    // The picture the open question's side names, empty when none; below folder().
    QString name(PictureSide side) const;
    const QString& folder() const;
    // Why the open question's picture of that side is not shown, in Russian; empty when it
    // is, or is still being made ready.
    QString failure(PictureSide side) const;
    // What the host should know of the open question's picture of that side that is shown
    // all the same, in Russian: its file found under a name that differs from the one typed
    // only in letter case or normalisation. Empty when there is nothing to say.
    QString note(PictureSide side) const;

    // An animated picture is being played on the board.
    bool playing() const { return player_.frame() != nullptr; }

    PictureShelf& shelf() { return shelf_; }

  signals:
    // What image() or failure() gives has changed.
    void changed();

  private:
    void show();
    void arrived(PictureKey key);

    BoardWindow& window_;
    const PictureNames& names_;
    PictureShelf shelf_;
    PicturePlayer player_;
    PicturesMoment moment_;
    std::optional<PictureKey> shown_;
    // While held: where play stood last, to be followed on release.
    struct Held {
        PicturesMoment moment;
    };
    std::optional<Held> held_;
};
