/*
 * Puts new contents at a path through a temporary file in the same folder: create, copy owner and
 * mode, write, sync, close, the caller's hook, rename. Each step answers with an optional Failure,
 * and the first one ends the run. TempFile's destructor then closes and unlinks what is left, so
 * the early returns need no cleanup of their own.
 */
#include "files/replace_file.h"

#include "files/durable_write.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace files {

namespace {

// Lets a step pass its errno-style result straight in: 0 becomes "no failure", anything else a
// Failure with the words for the user.
std::optional<Failure> failedAt(const QString& doing, int error)
{
    if (error == 0)
        return std::nullopt;
    return Failure{doing, error};
}

QByteArray native(const QString& path) { return QFile::encodeName(path); }

// Closes a descriptor and removes the file left behind, unless told it is in place.
class TempFile {
  public:
    ~TempFile()
    {
        if (fd_ >= 0)
            ::close(fd_);
        if (!path_.isEmpty())
            ::unlink(native(path_).constData());
    }

    // A new file beside `beside`, made with `mode` (less the umask), no other's.
    std::optional<Failure> create(const QString& beside, int mode)
    {
        const QString doing = QStringLiteral("создать новый файл рядом с ним");
        for (int attempt = 0; attempt < 100; ++attempt) {
            const QString path = passingName(beside);
            // O_EXCL makes open() fail on a name already taken instead of writing into another's
            // file; O_CLOEXEC keeps the descriptor out of programs started meanwhile.
            fd_ = ::open(native(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                         mode_t(mode));
            if (fd_ >= 0) {
                // Set only once the file is made here, so the destructor never unlinks another's
                // file that had the same name.
                path_ = path;
                return std::nullopt;
            }
            // Only a taken name is worth a new try with another random one; other errors would not
            // go away with the name.
            if (errno != EEXIST)
                return failedAt(doing, errno);
        }
        return failedAt(doing, EEXIST);
    }

    int fd() const { return fd_; }
    const QString& path() const { return path_; }

    std::optional<Failure> close()
    {
        // fd_ is -1 before close() runs, so the destructor cannot close the same number again
        // after it has gone to another file.
        const int fd = std::exchange(fd_, -1);
        // Linux frees the descriptor even when close() fails: it is never closed again.
        return failedAt(QStringLiteral("закрыть новый файл"), ::close(fd) == 0 ? 0 : errno);
    }

    // The file is where it belongs now.
    void placed() { path_.clear(); }

  private:
    int fd_ = -1;
    QString path_;
};

std::optional<Failure> takeOwnerAndMode(int fd, const struct stat& like)
{
    // A refused fchown() is let pass: the file then stays the current user's.
    if (like.st_uid != ::geteuid() || like.st_gid != ::getegid())
        (void)!::fchown(fd, like.st_uid, like.st_gid);
    // fchmod() is not cut by the umask, as open()'s mode is. The mask drops the special bits:
    // 04755 becomes 0755.
    return failedAt(QStringLiteral("дать новому файлу права старого"),
                    ::fchmod(fd, like.st_mode & 0777) == 0 ? 0 : errno);
}

} // namespace

// 64 UTF-16 units take at most 192 bytes in UTF-8, and the dots, the 12 hex digits and "tmp" add
// 18: 210, within the usual 255.
QString passingName(const QString& path)
{
    const QFileInfo info(path);
    return QStringLiteral("%1/.%2.%3.tmp")
        .arg(info.path(), info.fileName().left(64))
        .arg(QRandomGenerator::global()->generate64() & 0xFFFFFFFFFFFFull, 12, 16, QChar(u'0'));
}

std::optional<Failure> syncFolderStep(const QString& folder)
{
    return failedAt(QStringLiteral("сбросить папку на диск"), syncFolder(folder));
}

std::optional<Failure> writeReplacing(const QString& path, const QByteArray& bytes,
                                      const Replacing& how)
{
    TempFile temp;
    if (auto failure = temp.create(path, how.newFileMode))
        return failure;
    // Done while the file is still empty, so no bytes are stored under newFileMode's bits.
    if (how.like)
        if (auto failure = takeOwnerAndMode(temp.fd(), *how.like))
            return failure;
    if (auto failure = failedAt(QStringLiteral("записать новый файл"), writeAll(temp.fd(), bytes)))
        return failure;
    // Must come before the rename: otherwise a crash could leave the new name on the disk without
    // its data.
    if (auto failure = failedAt(QStringLiteral("сбросить новый файл на диск"), syncFile(temp.fd())))
        return failure;
    // Closed before the rename because close() can still report a failed write, on a network file
    // system for one.
    if (auto failure = temp.close())
        return failure;
    if (how.beforeRename)
        if (auto failure = how.beforeRename())
            return failure;
    if (auto failure = failedAt(QStringLiteral("поставить новый файл на место старого"),
                                renameOver(temp.path(), path)))
        return failure;
    temp.placed();
    return std::nullopt;
}

std::optional<Failure> replaceFile(const QString& path, const QByteArray& bytes,
                                   const Replacing& how)
{
    if (auto failure = writeReplacing(path, bytes, how))
        return failure;
    // A failure here comes when the new file is already in place, unlike those of
    // writeReplacing().
    return syncFolderStep(QFileInfo(path).absolutePath());
}

} // namespace files
