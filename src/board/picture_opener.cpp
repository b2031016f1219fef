/*
 * Opens each picture file on a detached thread and hands the result to the thread the opener lives
 * on. The threads share only Post with the opener, through a shared_ptr that outlives it. The
 * destructor clears the owner there, after which a late thread posts nothing and Held closes its
 * file.
 */
#include "board/picture_opener.h"

#include "questions/picture_opening.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <mutex>
#include <thread>

#include <unistd.h>

// Where the threads post to: the opener while it lives, nobody after.
struct PictureOpener::Post {
    std::mutex mutex;
    PictureOpener* owner = nullptr;
};

namespace {

// What a thread opened, its descriptor closed unless it was handed on: a result the opener
// never heard of, gone with it, leaves no file open.
struct Held {
    explicit Held(PictureOpener::Opened opened_) : opened(std::move(opened_)) {}
    ~Held()
    {
        if (auto* picture = std::get_if<OpenedPicture>(&opened.picture);
            picture && picture->fd >= 0)
            ::close(picture->fd);
    }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    PictureOpener::Opened take()
    {
        // The copy is made first, then the kept descriptor is set to -1 so that the destructor
        // leaves the caller's file open.
        PictureOpener::Opened taken = opened;
        if (auto* picture = std::get_if<OpenedPicture>(&opened.picture))
            picture->fd = -1;
        return taken;
    }
    PictureOpener::Opened opened;
};

} // namespace

PictureStamp pictureStamp(const QString& folder, const QString& name, const QStringList& links)
{
    PictureStamp stamp;
    // The picture comes first and its links follow in order, so two stamps can be compared
    // position by position.
    for (const QString& file : QStringList{name} + links) {
        const QFileInfo info(QDir(folder).filePath(file));
        stamp.push_back(info.exists()
                            ? std::pair(info.size(), info.lastModified().toMSecsSinceEpoch())
                            : std::pair(qint64(-1), qint64(-1)));
    }
    return stamp;
}

PictureOpener::PictureOpener(QObject* parent) : QObject(parent), post_(std::make_shared<Post>())
{
    post_->owner = this;
}

PictureOpener::~PictureOpener()
{
    // Waits while a thread is posting, so the owner cannot vanish between its check and its use.
    const std::lock_guard<std::mutex> lock(post_->mutex);
    post_->owner = nullptr;
}

void PictureOpener::open(const QString& folder, const QString& name, Done done)
{
    std::thread([post = post_, folder, name, done = std::move(done)]() mutable {
        std::variant<OpenedPicture, PictureFailure> picture = openPicture(folder, name);
        const auto* opened = std::get_if<OpenedPicture>(&picture);
        PictureStamp stamp = pictureStamp(folder, name, opened ? opened->links : QStringList());
        // Shared because std::function needs a copyable callable; if the queued call is dropped
        // with the opener, the last reference closes the file.
        auto held = std::make_shared<Held>(Opened{std::move(picture), std::move(stamp)});
        const std::lock_guard<std::mutex> lock(post->mutex);
        if (!post->owner)
            return;
        QMetaObject::invokeMethod(
            post->owner, [held, done = std::move(done)] { done(held->take()); },
            Qt::QueuedConnection);
    }).detach();
}
