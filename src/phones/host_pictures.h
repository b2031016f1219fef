#pragma once

#include "board/picture_shelf.h"
#include "questions/picture_names.h"

#include <QJsonObject>
#include <QObject>
#include <QSize>
#include <QString>

class Form1;

// The open question's pictures as the host's phone shows them: the question's while the
// question is open, the answer's once the board shows the answer. Each is a small JPEG copy
// of its own, decoded off the window's thread once the board has its copy, so that it never
// competes with the board's; only the encoding of that small copy, about a millisecond, is
// done here. A picture that cannot be shown is told as why not, in the console's words.
//
// A side is told once for each change of what it shows, never at every tick of the
// countdown. Nothing is prepared while off: a board whose phones are off decodes nothing more.
class HostPictures : public QObject {
    Q_OBJECT
  public:
    // The largest a picture is sent to the phone.
    static constexpr QSize kMostSize{480, 270};

    explicit HostPictures(Form1& board, QObject* parent = nullptr);

    void setOn(bool on);
    // What the host's phone is sent of that side: the picture as a data: address, empty when
    // none is shown, and the note on why not, empty when there is none.
    QJsonObject message(PictureSide side) const;

    // The copies, for a caller to wait for.
    PictureShelf& shelf() { return shelf_; }

  signals:
    void changed(PictureSide side);

  private:
    struct Side {
        PictureSide side;
        QString data;
        QString note;
        QString encoded; // the last copy encoded, whether shown now or not
        qint64 encodedKey = 0;
    };
    void refresh();
    void want();
    bool shows(PictureSide side) const;
    QString failureOf(PictureSide side) const;
    QString dataOf(Side& side);
    void refreshSide(Side& side);

    Form1& board_;
    PictureShelf shelf_;
    Side question_{PictureSide::Question, {}, {}, {}};
    Side answer_{PictureSide::Answer, {}, {}, {}};
    bool on_ = false;
};
