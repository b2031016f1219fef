#pragma once

#include "board/picture_decoder.h"
#include "questions/picture_names.h"

#include <QImage>
#include <QObject>
#include <QSize>
#include <QThreadPool>

#include <map>
#include <optional>
#include <vector>

// The question pictures made ready ahead of the click: read, decoded and scaled to the size
// they are shown at on worker threads, never on the window's thread. Only the pictures
// wanted now are held, each as the scaled copy the board draws; the originals are never
// kept. A picture that cannot be shown is held as the reason why.
struct PictureKey {
    int slot = 0;
    PictureSide side = PictureSide::Question;
    bool operator<(const PictureKey& other) const
    {
        return slot != other.slot ? slot < other.slot : side < other.side;
    }
    bool operator==(const PictureKey& other) const
    {
        return slot == other.slot && side == other.side;
    }
};

class PictureShelf : public QObject {
    Q_OBJECT
  public:
    struct Wanted {
        PictureKey key;
        QString name;
    };

    explicit PictureShelf(QObject* parent = nullptr);
    // Waits for the decoding under way, if any; none is started any more.
    ~PictureShelf() override;

    // The pictures wanted now, each fitted to `box` (device pixels), from files below
    // `folder`. Those held and not wanted are let go; those not held, or held at another size,
    // are prepared. A picture held at another size stays until its new copy is ready.
    void want(const std::vector<Wanted>& wanted, const QString& folder, QSize box);

    // The picture as prepared, or none yet.
    const QImage* image(PictureKey key) const;
    // Why the picture cannot be shown, once that is known.
    std::optional<PictureFailure> failure(PictureKey key) const;
    // Whether every wanted picture is ready or known to fail.
    bool settled() const;
    // Waits until settled(), for tests and --check-like callers off the board.
    void waitUntilSettled();

  signals:
    // A wanted picture is ready, or known to fail.
    void arrived(PictureKey key);

  private:
    struct Entry {
        QString name;
        QSize box;      // the size asked for last
        QSize readyBox; // the size of the copy held
        std::optional<QImage> image;
        std::optional<PictureFailure> failure;
        bool pending = false;
        quint64 ticket = 0; // the last preparation asked for
    };
    void prepare(PictureKey key, Entry& entry, const QString& folder);
    void deliver(PictureKey key, quint64 ticket, QSize box, DecodedPicture picture);

    std::map<PictureKey, Entry> held_;
    QThreadPool pool_;
    quint64 nextTicket_ = 1;
};
