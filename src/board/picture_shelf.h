#pragma once

#include "board/picture_decoder.h"
#include "board/picture_opener.h"
#include "questions/picture_names.h"

#include <QFileSystemWatcher>
#include <QImage>
#include <QObject>
#include <QSize>

#include <map>
#include <memory>
#include <optional>
#include <vector>

class PictureJob;

// The question pictures made ready ahead of the click, each by a picture child (picture_job.h),
// its file opened on a thread of its own (picture_opener.h), never on the window's thread and
// never waited for. Only the pictures wanted now are held,
// each as the scaled copy the board draws; the originals are never kept. A picture that
// cannot be shown is held as the reason why, and tried again when its file, or a file it
// links, changes (a picture still being written when it was first wanted, a drawing's linked
// picture put beside it).
//
// Work is done once and in order: one child for a file at a size, however many questions
// name it; the pictures wanted now (the open question's) before those wanted ahead, with a
// child of their own if the others are all busy.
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
    // Children at once for the pictures wanted ahead; those wanted now may have one more.
    static constexpr int kAtOnce = 2;

    struct Wanted {
        PictureKey key;
        QString name;
        bool now = false; // wanted on the board now, not ahead
    };

    explicit PictureShelf(QObject* parent = nullptr);
    // Ends the children at once.
    ~PictureShelf() override;

    // The pictures wanted, in the order they are wanted, each fitted to `box` (device pixels),
    // from files below `folder`. Those held and not wanted are let go; those not held, or held
    // at another size, are prepared. A picture held at another size stays until its new copy
    // is ready.
    void want(const std::vector<Wanted>& wanted, const QString& folder, QSize box);

    // The picture as prepared, or none yet; an animation's first frame.
    const QImage* image(PictureKey key) const;
    // The frames of an animated picture as prepared; none for a still one, or none yet.
    std::shared_ptr<const PictureAnimation> animation(PictureKey key) const;
    // Why the picture cannot be shown, once that is known.
    std::optional<PictureFailure> failure(PictureKey key) const;
    // The name of the picture's file as the disk spells it, once opened, where it differs from
    // the name typed only in letter case or normalisation; empty otherwise.
    QString onDisk(PictureKey key) const;
    // Whether every wanted picture is ready or known to fail.
    bool settled() const;
    // Handles events until settled(), for tests and --check-like callers off the board.
    void waitUntilSettled();
    // How many children have been started, for the tests of work done once.
    int childrenStarted() const { return started_; }

  signals:
    // A wanted picture is ready, or known to fail.
    void arrived(PictureKey key);

  private:
    // A file at a size: the work one child does.
    struct Work {
        QString path;
        QSize box;
        bool operator<(const Work& other) const
        {
            return path != other.path ? path < other.path
                                      : std::pair(box.width(), box.height()) <
                                            std::pair(other.box.width(), other.box.height());
        }
    };
    using Stamp = PictureStamp;
    struct Entry {
        QString name;
        QString path;   // the file it names, once opened
        QSize box;      // the size asked for last
        QSize readyBox; // the size of the copy held
        std::optional<QImage> image;
        std::shared_ptr<const PictureAnimation> animation;
        std::optional<PictureFailure> failure;
        Stamp failedOn; // the file as it was when it failed
        bool pending = false;
        bool now = false;
        std::optional<int> opening; // the open it waits for, by its number
        Stamp openedOn;             // the file as it was when opened
        QStringList links;          // the files it links, once opened (an SVG's)
        QString onDisk;             // the name as the disk spells it, where that differs
        std::optional<Work> work;   // the child it waits for
    };
    void pump();
    bool copyReady(Entry& entry);
    int busy() const;
    void start(PictureKey key, Entry& entry);
    void opened(PictureKey key, int number, PictureOpener::Opened opened);
    void finished(const Work& work, DecodedPicture picture);
    void settle(Entry& entry, QSize box, const DecodedPicture& picture);
    void watchFailed();
    void fileChanged();

    std::map<PictureKey, Entry> held_;
    std::vector<PictureKey> order_;
    std::map<Work, std::unique_ptr<PictureJob>> running_;
    QString folder_;
    QFileSystemWatcher watcher_;
    PictureOpener opener_;
    int opens_ = 0;
    int started_ = 0;
};
