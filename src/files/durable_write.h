#pragma once

#include <QByteArray>
#include <QString>

// The steps of writing a file durably, each returning 0 or the system's error (errno). One
// rule for a call the system interrupts (EINTR): it is made again, as often as it is
// interrupted; write() goes on from where an interrupted or short write stopped.
namespace files {

// All of `size` bytes from `data`, however many writes it takes; a write that writes
// nothing is EIO.
int writeAll(int fd, const char* data, qsizetype size);
inline int writeAll(int fd, const QByteArray& bytes)
{
    return writeAll(fd, bytes.constData(), bytes.size());
}

// The file's bytes and its record on the disk (fsync).
int syncFile(int fd);
// The file's bytes, and its length, on the disk (fdatasync): enough for a file appended to.
int syncData(int fd);
// The folder's entries on the disk: a file made, renamed or removed there survives a power
// cut only then.
int syncFolder(const QString& folder);
// `from` takes the place of `to` at once, an old `to` gone.
int renameOver(const QString& from, const QString& to);

} // namespace files
