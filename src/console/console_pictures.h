#pragma once

#include "board/picture_shelf.h"
#include "questions/picture_names.h"

#include <QWidget>

class QLabel;
class QuestionPictures;
class RatioWatch;

// The open question's two pictures on the host console, smaller than on the board: the
// question's, and the answer's before the board shows it; for a picture that cannot be shown,
// why not. An animated picture is shown still, as its first frame: the host needs to know
// which picture it is, and the console's refreshes stay as cheap as ever. Hidden while the
// open question names no picture, so that a game without pictures shows the console as it
// always was.
//
// The console has copies of its own, decoded for its size at the device pixels of the screen
// it is on once the board has its copy, and made anew when it moves to a screen of another
// scale: the board's copies are for the board's screen, which may have another scale.
class ConsolePictures : public QWidget {
    Q_OBJECT
  public:
    explicit ConsolePictures(QuestionPictures& pictures, QWidget* parent = nullptr);

    // Reads the board's pictures again.
    void refresh();

    // The console's own copies, for a caller to wait for.
    PictureShelf& shelf() { return shelf_; }

    // The largest a picture is shown here.
    static constexpr QSize kMostSize{360, 200};

  private:
    struct Side {
        PictureSide side;
        QLabel* heading;
        QLabel* picture;
        qint64 shownKey = 0;
    };
    void want();
    void ratioChanged();
    void refreshSide(Side& side);

    QuestionPictures& pictures_;
    PictureShelf shelf_;
    Side question_;
    Side answer_;
};
