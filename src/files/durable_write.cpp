/*
 * Wraps the system calls that put a file on the disk, turning their -1 and errno into a returned
 * error. To replace a file so that it survives a power cut, a caller writes the new one, syncs it,
 * renames it over the old one and then syncs the folder, in that order.
 */
#include "files/durable_write.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace files {

namespace {

// The one rule for an interrupted call: made again until it is not interrupted.
template <typename Call>
int uninterrupted(Call call)
{
    for (;;) {
        if (call() == 0)
            return 0;
        // errno is read straight after the failed call, before anything else can change it.
        if (errno != EINTR)
            return errno;
    }
}

} // namespace

int writeAll(int fd, const char* data, qsizetype size)
{
    // If 4 of 10 bytes are written, the next turn starts at byte 4 with 6 left. A size of 0 writes
    // nothing and succeeds.
    while (size > 0) {
        const ssize_t written = ::write(fd, data, std::size_t(size));
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return errno;
        // Without this, a write that takes nothing would be repeated forever.
        if (written == 0)
            return EIO;
        data += written;
        size -= written;
    }
    return 0;
}

int syncFile(int fd)
{
    return uninterrupted([fd] { return ::fsync(fd); });
}

int syncData(int fd)
{
    return uninterrupted([fd] { return ::fdatasync(fd); });
}

int syncFolder(const QString& folder)
{
    // O_DIRECTORY makes the open fail for a path that is not a folder.
    const int fd =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const int error = syncFile(fd);
    ::close(fd);
    return error;
}

int renameOver(const QString& from, const QString& to)
{
    // The encoded names are held in variables so that their pointers stay valid through every
    // repeated call.
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    return uninterrupted([&] { return std::rename(source.constData(), target.constData()); });
}

} // namespace files
