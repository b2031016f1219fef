/*
 * Keeps a map of prepared pictures in step with the list wanted last. want() marks the entries to
 * be made, pump() opens files for them within a limit, opened() starts or joins a child for the
 * file, and finished() stores its result in each entry waiting for that work. Both of the latter
 * pump again, so the queue drains by itself. An entry gives up an open or a child by clearing
 * `opening` or `work`. arrived can be emitted before want() returns, when a copy is already at
 * hand.
 */
#include "board/picture_shelf.h"

#include "board/picture_job.h"
#include "questions/picture_opening.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <set>

#include <unistd.h>

PictureShelf::PictureShelf(QObject* parent) : QObject(parent)
{
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, &PictureShelf::fileChanged);
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, &PictureShelf::fileChanged);
}

PictureShelf::~PictureShelf() = default;

void PictureShelf::want(const std::vector<Wanted>& wanted, const QString& folder, QSize box)
{
    if (folder != folder_) {
        held_.clear();
        folder_ = folder;
    }
    std::set<PictureKey> keep;
    order_.clear();
    for (const Wanted& want : wanted) {
        // A key listed twice keeps its first place and its first name.
        if (!keep.insert(want.key).second)
            continue;
        order_.push_back(want.key);
        Entry& entry = held_[want.key];
        entry.now = want.now;
        // A key that now names another file starts from an empty entry, so the old picture is not
        // shown under the new name.
        if (entry.name != want.name) {
            entry = Entry{};
            entry.name = want.name;
            entry.now = want.now;
        }
        // An entry in the making is judged by the size it is being made at, a finished one by the
        // size it holds. A known failure stands at any size, so resizing the board does not retry
        // a broken file.
        const bool current =
            entry.pending ? entry.box == box : (entry.readyBox == box || entry.failure.has_value());
        if (current)
            continue;
        entry.box = box;
        entry.pending = true;
        // The open under way is not cancelled: its number no longer matches, so opened() discards
        // the result. The image held is left alone and can go on being shown until settle()
        // replaces it.
        entry.opening.reset();
        entry.work.reset();
    }
    for (auto it = held_.begin(); it != held_.end();)
        it = keep.count(it->first) ? std::next(it) : held_.erase(it);
    pump();
    watchFailed();
}

// Children nobody waits for any more are ended; then each picture waiting, in the order
// wanted, takes a copy made already, joins the child making it, or starts one.
void PictureShelf::pump()
{
    std::set<Work> waitedFor;
    for (const auto& [key, entry] : held_)
        if (entry.work)
            waitedFor.insert(*entry.work);
    for (auto it = running_.begin(); it != running_.end();)
        it = waitedFor.count(it->first) ? std::next(it) : running_.erase(it);
    for (const PictureKey& key : order_) {
        Entry& entry = held_[key];
        if (!entry.pending || entry.work || entry.opening)
            continue;
        if (copyReady(entry)) {
            emit arrived(key);
            continue;
        }
        // With kAtOnce at 2, one child and one open leave no room for a picture wanted ahead, but
        // one wanted now may still start as the third.
        if (busy() < kAtOnce + (entry.now ? 1 : 0))
            start(key, entry);
        if (entry.pending && !entry.work && !entry.opening && !entry.now)
            break; // the rest wait their turn
    }
}

// A copy of the same file at the same size, held for another question: one of the same name,
// or once the file is opened, of the same file.
bool PictureShelf::copyReady(Entry& entry)
{
    for (const auto& [key, other] : held_)
        if (&other != &entry && !other.pending && other.readyBox == entry.box &&
            (other.name == entry.name || (!entry.path.isEmpty() && other.path == entry.path))) {
            // A failure is copied like an image, with the stamp it failed on, so a broken file is
            // not decoded again for each question naming it.
            entry.pending = false;
            entry.readyBox = other.readyBox;
            entry.image = other.image;
            entry.animation = other.animation;
            entry.failure = other.failure;
            entry.failedOn = other.failedOn;
            // links and onDisk belong to the name as typed; under another name for the same file,
            // the entry keeps what its own open gave it.
            if (other.name == entry.name) {
                entry.links = other.links;
                entry.onDisk = other.onDisk;
            }
            return true;
        }
    return false;
}

// The children running and the files being opened for them.
int PictureShelf::busy() const
{
    int opening = 0;
    for (const auto& [key, entry] : held_)
        opening += entry.opening ? 1 : 0;
    return int(running_.size()) + opening;
}

void PictureShelf::start(PictureKey key, Entry& entry)
{
    // Each open gets a new number, so a late answer to an earlier open of the same key cannot be
    // taken for this one.
    const int number = ++opens_;
    entry.opening = number;
    opener_.open(folder_, entry.name, [this, key, number](PictureOpener::Opened opened) {
        this->opened(key, number, std::move(opened));
    });
}

// A file opened for a picture; one no longer waited for, its name or size changed since, is
// closed unread.
void PictureShelf::opened(PictureKey key, int number, PictureOpener::Opened opened)
{
    const auto found = held_.find(key);
    auto* picture = std::get_if<OpenedPicture>(&opened.picture);
    if (found == held_.end() || found->second.opening != number) {
        if (picture)
            ::close(picture->fd);
        return;
    }
    Entry& entry = found->second;
    entry.opening.reset();
    entry.openedOn = opened.stamp;
    entry.links = picture ? picture->links : QStringList();
    entry.onDisk = picture ? picture->onDisk : QString();
    if (!picture) {
        settle(entry, entry.box, std::get<PictureFailure>(opened.picture));
        emit arrived(key);
    } else if (entry.path = picture->path; copyReady(entry)) {
        ::close(picture->fd);
        emit arrived(key);
    } else {
        const Work work{picture->path, entry.box};
        entry.work = work;
        // The path is known only now, so two names for one file meet here: the second joins the
        // running child and its own descriptor is closed.
        if (running_.count(work)) {
            ::close(picture->fd);
        } else {
            ++started_;
            running_[work] = std::make_unique<PictureJob>(
                *picture, work.box,
                [this, work](DecodedPicture decoded) { finished(work, decoded); });
        }
    }
    pump();
    watchFailed();
}

void PictureShelf::finished(const Work& work, DecodedPicture picture)
{
    const auto found = running_.find(work);
    if (found == running_.end())
        return;
    // The job is in the middle of its own signal: it goes once that is over.
    found->second.release()->deleteLater();
    running_.erase(found);
    // Work has only operator<, so two are equal when neither is less. An entry that has since
    // moved to another size holds other work, or none, and is passed over.
    for (auto& [key, entry] : held_)
        if (entry.work && !(*entry.work < work) && !(work < *entry.work)) {
            settle(entry, work.box, picture);
            emit arrived(key);
        }
    pump();
    watchFailed();
}

void PictureShelf::settle(Entry& entry, QSize box, const DecodedPicture& picture)
{
    entry.pending = false;
    entry.work.reset();
    entry.readyBox = box;
    const auto* animation = std::get_if<PictureAnimation>(&picture);
    entry.animation = animation ? std::make_shared<const PictureAnimation>(*animation) : nullptr;
    if (const QImage* image = stillOf(picture)) {
        entry.image = *image;
        entry.failure.reset();
    } else {
        entry.image.reset();
        entry.failure = std::get<PictureFailure>(picture);
        // The stamp dates from the opening, so a file rewritten while it was being decoded already
        // differs from it at the next fileChanged().
        entry.failedOn = entry.openedOn;
    }
}

// The files of the pictures that failed, and their folders, where a file still to come or
// to be put in place of another appears.
void PictureShelf::watchFailed()
{
    QStringList paths;
    for (const auto& [key, entry] : held_)
        if (entry.failure)
            for (const QString& name : QStringList{entry.name} + entry.links) {
                const QFileInfo info(QDir(folder_).filePath(name));
                paths << info.absolutePath();
                if (info.exists())
                    paths << info.absoluteFilePath();
            }
    paths.removeDuplicates();
    // Only the difference is applied, so paths still needed stay watched. A file Qt stopped
    // watching because it was deleted is missing from files(), and is added again here once it
    // exists.
    const QStringList watched = watcher_.files() + watcher_.directories();
    for (const QString& path : watched)
        if (!paths.contains(path))
            watcher_.removePath(path);
    for (const QString& path : paths)
        if (!watched.contains(path) && QFileInfo::exists(path))
            watcher_.addPath(path);
}

void PictureShelf::fileChanged()
{
    bool again = false;
    // A folder reports changes to its other files too, so only an entry whose stamp differs from
    // the one it failed on is tried again; the rest keep their failure.
    for (auto& [key, entry] : held_)
        if (entry.failure && pictureStamp(folder_, entry.name, entry.links) != entry.failedOn) {
            entry.failure.reset();
            entry.pending = true;
            again = true;
        }
    if (!again)
        return;
    pump();
    watchFailed();
}

const QImage* PictureShelf::image(PictureKey key) const
{
    const auto found = held_.find(key);
    return found != held_.end() && found->second.image ? &*found->second.image : nullptr;
}

QString PictureShelf::onDisk(PictureKey key) const
{
    const auto found = held_.find(key);
    return found != held_.end() ? found->second.onDisk : QString();
}

std::shared_ptr<const PictureAnimation> PictureShelf::animation(PictureKey key) const
{
    const auto found = held_.find(key);
    return found != held_.end() ? found->second.animation : nullptr;
}

std::optional<PictureFailure> PictureShelf::failure(PictureKey key) const
{
    const auto found = held_.find(key);
    return found != held_.end() ? found->second.failure : std::nullopt;
}

bool PictureShelf::settled() const
{
    for (const auto& [key, entry] : held_)
        if (entry.pending)
            return false;
    return true;
}

void PictureShelf::waitUntilSettled()
{
    // Sleeps until an event comes rather than spinning, and looks again after each batch handled.
    while (!settled())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}
