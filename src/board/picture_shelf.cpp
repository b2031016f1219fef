/*
 * Keeps one entry for each wanted picture and fills it from worker threads. want() sets the list
 * and starts a job for each picture missing; the job decodes without touching the map and posts
 * its result back, and deliver() stores it and emits arrived(). The map has no lock, so callers
 * must stay on the shelf's own thread. A ticket ties each result to the request it answers.
 */
#include "board/picture_shelf.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <QPointer>

#include <set>

namespace {

// Two pictures at once: a round's fourteen are ready within a second of the round, and the
// game's own threads (the sound, the journal) keep a core.
constexpr int kWorkers = 2;

} // namespace

PictureShelf::PictureShelf(QObject* parent) : QObject(parent)
{
    pool_.setMaxThreadCount(kWorkers);
    pool_.setObjectName(QStringLiteral("question pictures"));
}

PictureShelf::~PictureShelf()
{
    // Drops the jobs still queued, then waits for those running, which post to this object.
    pool_.clear();
    pool_.waitForDone();
}

void PictureShelf::want(const std::vector<Wanted>& wanted, const QString& folder, QSize box)
{
    std::set<PictureKey> keep;
    for (const Wanted& want : wanted) {
        keep.insert(want.key);
        Entry& entry = held_[want.key];
        // The same key with another file name starts afresh, so the old file's picture is not
        // given for the new one.
        if (entry.name != want.name) {
            entry = Entry{};
            entry.name = want.name;
        }
        // A pending entry counts by the size asked for, a finished one by the size it holds. A
        // failure counts at every size, so the file is not read again when the box changes.
        const bool current =
            entry.pending ? entry.box == box : (entry.readyBox == box || entry.failure.has_value());
        if (current)
            continue;
        entry.box = box;
        prepare(want.key, entry, folder);
    }
    // Erasing also discards a job under way: deliver() finds no entry for its key.
    for (auto it = held_.begin(); it != held_.end();)
        it = keep.count(it->first) ? std::next(it) : held_.erase(it);
}

void PictureShelf::prepare(PictureKey key, Entry& entry, const QString& folder)
{
    entry.pending = true;
    entry.ticket = nextTicket_++;
    const quint64 ticket = entry.ticket;
    const QString name = entry.name;
    const QSize box = entry.box;
    QPointer<PictureShelf> self(this);
    pool_.start([self, key, ticket, name, folder, box] {
        DecodedPicture picture = loadPicture(folder, name, box);
        // The shelf waits for this job before it goes, so `self` is there to post to; it is
        // only read on the window's thread.
        QMetaObject::invokeMethod(
            self.data(),
            [self, key, ticket, box, picture = std::move(picture)]() mutable {
                if (self)
                    self->deliver(key, ticket, box, std::move(picture));
            },
            Qt::QueuedConnection);
    });
}

void PictureShelf::deliver(PictureKey key, quint64 ticket, QSize box, DecodedPicture picture)
{
    const auto found = held_.find(key);
    if (found == held_.end() || found->second.ticket != ticket)
        return; // let go, or asked for again since
    Entry& entry = found->second;
    entry.pending = false;
    entry.readyBox = box;
    if (auto* image = std::get_if<QImage>(&picture)) {
        entry.image = std::move(*image);
        entry.failure.reset();
    } else {
        entry.image.reset();
        entry.failure = std::get<PictureFailure>(picture);
    }
    emit arrived(key);
}

const QImage* PictureShelf::image(PictureKey key) const
{
    const auto found = held_.find(key);
    return found != held_.end() && found->second.image ? &*found->second.image : nullptr;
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
    // Results come as queued calls, so once the workers finish they must be run here; otherwise
    // pending would stay set and the loop would not end.
    while (!settled()) {
        pool_.waitForDone();
        QCoreApplication::sendPostedEvents(this);
    }
}
