#pragma once

#include "questions/picture_file.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <utility>
#include <variant>
#include <vector>

// A picture's files as they were when opened, to see later that one has changed: the size and
// the time of change in milliseconds of the file and of each file it links (an SVG's, by their
// names in `folder`), or (-1, -1) for one that is not there.
using PictureStamp = std::vector<std::pair<qint64, qint64>>;
PictureStamp pictureStamp(const QString& folder, const QString& name,
                          const QStringList& links = {});

// Opens question pictures' files (picture_file.h) on threads of their own and hands each back
// on this object's thread: a disk or network mount that hangs holds up a thread of its own,
// never the window's. Nothing waits for those threads; one still in its open when this goes
// closes what it opened and ends unheard.
class PictureOpener : public QObject {
    Q_OBJECT
  public:
    struct Opened {
        std::variant<OpenedPicture, PictureFailure> picture;
        PictureStamp stamp;
    };
    // Called on this object's thread; the descriptor it is handed is its own to close.
    using Done = std::function<void(Opened)>;

    explicit PictureOpener(QObject* parent = nullptr);
    ~PictureOpener() override;

    // Opens `name` below `folder`; `done` comes later, never from inside this call.
    void open(const QString& folder, const QString& name, Done done);

  private:
    struct Post;
    std::shared_ptr<Post> post_;
};
