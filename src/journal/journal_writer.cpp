#include "journal/journal_writer.h"

#include "journal/journal_stop.h"

#include "files/durable_write.h"
#include "files/system_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <thread>
#include <unistd.h>
#include <vector>

// What the caller and the two threads share. The fields above the mutex are set before the
// threads start, or (fd, folderToSync) by the writing thread before it counts its first
// lines written; the rest are guarded by the mutex.
struct JournalWriter::Shared {
    QString path;
    QByteArray opening; // a new journal's opening lines, written with its first line
    qint64 carryOnAt = -1;
    Made made;
    int fd = -1;
    bool folderToSync = false;

    std::mutex mutex;
    std::condition_variable toWrite;  // lines have come, or the end
    std::condition_variable toSync;   // lines have been written, or the end
    std::condition_variable progress; // lines written or synced, a failure, a thread done
    std::vector<QByteArray> lines;
    quint64 posted = 0, written = 0, synced = 0;
    bool failed = false;
    bool ending = false;
    bool writerDone = false;
    int running = 2;
    Warn warn;

    ~Shared()
    {
        if (fd >= 0)
            ::close(fd);
    }

    // Under the mutex; true for the first failure, which the caller then marks on disk.
    bool failLocked(const QString& reason)
    {
        if (failed)
            return false;
        failed = true;
        if (warn)
            warn(reason);
        return true;
    }

    // Opens the file for its first line; the reason when it cannot.
    QString open();
    QString writeOut(QByteArray bytes);
    void writeLoop();
    void syncLoop();
    void done();
};

QString JournalWriter::Shared::open()
{
    if (carryOnAt >= 0)
        return ::ftruncate(fd, carryOnAt) == 0 ? QString() : files::systemReason(errno);
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        return QStringLiteral("не удаётся создать папку %1").arg(folder);
    const int file = ::open(QFile::encodeName(path).constData(),
                            O_WRONLY | O_APPEND | O_CLOEXEC | O_CREAT | O_EXCL, 0644);
    if (file < 0)
        return files::systemReason(errno);
    journal::lockNow(file); // a file just made: no one else can hold it yet
    const std::lock_guard<std::mutex> lock(mutex);
    fd = file;
    folderToSync = true;
    return {};
}

QString JournalWriter::Shared::writeOut(QByteArray bytes)
{
    const bool first = !opening.isNull() || carryOnAt >= 0;
    if (first) {
        if (const QString fault = open(); !fault.isEmpty())
            return fault;
        bytes.prepend(opening);
        opening = QByteArray();
        carryOnAt = -1;
    }
    const int error = files::writeAll(fd, bytes);
    if (error)
        return files::systemReason(error);
    if (first && made)
        made();
    return {};
}

void JournalWriter::Shared::writeLoop()
{
    std::vector<QByteArray> batch;
    for (;;) {
        bool skip;
        {
            std::unique_lock<std::mutex> lock(mutex);
            toWrite.wait(lock, [this] { return !lines.empty() || ending; });
            if (lines.empty())
                break;
            batch.swap(lines);
            skip = failed;
        }
        QByteArray bytes;
        for (const QByteArray& line : batch)
            bytes += line;
        const QString fault = skip ? QString() : writeOut(std::move(bytes));
        bool first = false;
        {
            const std::lock_guard<std::mutex> lock(mutex);
            written += batch.size();
            if (!fault.isEmpty())
                first = failLocked(fault);
            toSync.notify_one();
            progress.notify_all();
        }
        if (first && fd >= 0)
            journal::markStopped(path);
        batch.clear();
    }
    {
        const std::lock_guard<std::mutex> lock(mutex);
        writerDone = true;
        toSync.notify_one();
    }
    done();
}

void JournalWriter::Shared::syncLoop()
{
    for (;;) {
        quint64 target;
        bool folder;
        int file;
        {
            std::unique_lock<std::mutex> lock(mutex);
            toSync.wait(lock, [this] { return synced < written || writerDone; });
            if (synced == written)
                break; // the writer is done, and so is every sync
            target = written;
            if (failed || fd < 0) {
                synced = target;
                progress.notify_all();
                continue;
            }
            folder = folderToSync;
            folderToSync = false;
            file = fd;
        }
        int error = folder ? files::syncFolder(QFileInfo(path).absolutePath()) : 0;
        if (!error)
            error = files::syncData(file);
        bool first = false;
        {
            const std::lock_guard<std::mutex> lock(mutex);
            synced = target;
            if (error)
                first = failLocked(files::systemReason(error));
            progress.notify_all();
        }
        if (first)
            journal::markStopped(path);
    }
    done();
}

void JournalWriter::Shared::done()
{
    const std::lock_guard<std::mutex> lock(mutex);
    // The last thread lets the file go, and its lock with it, before the writer's owner
    // hears that both are done.
    if (--running == 0 && fd >= 0) {
        ::close(fd);
        fd = -1;
    }
    progress.notify_all();
}

JournalWriter::JournalWriter(QString path, QByteArray opening, Warn warn, Made made)
    : path_(std::move(path)), shared_(std::make_shared<Shared>())
{
    shared_->path = path_;
    shared_->opening = opening.isNull() ? QByteArray("") : std::move(opening);
    shared_->made = std::move(made);
    shared_->warn = std::move(warn);
    start();
}

JournalWriter::JournalWriter(QString path, journal::HeldJournal held, qint64 wholeBytes, Warn warn)
    : path_(std::move(path)), shared_(std::make_shared<Shared>())
{
    shared_->path = path_;
    shared_->carryOnAt = wholeBytes;
    shared_->fd = held.release();
    shared_->warn = std::move(warn);
    start();
}

// Both threads are left to run on their own: the writer waits for them only as long as the
// end of the program may (kEndWait), and a disk stalled for longer holds them past it.
void JournalWriter::start()
{
    std::thread([shared = shared_] { shared->writeLoop(); }).detach();
    std::thread([shared = shared_] { shared->syncLoop(); }).detach();
}

JournalWriter::~JournalWriter()
{
    std::unique_lock<std::mutex> lock(shared_->mutex);
    shared_->ending = true;
    shared_->toWrite.notify_one();
    shared_->progress.wait_for(lock, kEndWait, [this] { return shared_->running == 0; });
    shared_->warn = nullptr;
}

void JournalWriter::append(const QByteArray& line)
{
    const std::lock_guard<std::mutex> lock(shared_->mutex);
    shared_->lines.push_back(line);
    ++shared_->posted;
    shared_->toWrite.notify_one();
}

bool JournalWriter::settle(Wait most) const
{
    std::unique_lock<std::mutex> lock(shared_->mutex);
    shared_->progress.wait_for(
        lock, most, [this] { return shared_->failed || shared_->synced == shared_->posted; });
    return !shared_->failed && shared_->synced == shared_->posted;
}

bool JournalWriter::failed() const
{
    const std::lock_guard<std::mutex> lock(shared_->mutex);
    return shared_->failed;
}
