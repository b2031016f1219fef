#include "editor/atomic_save.h"

#include "questions/backup_name.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace editor {

namespace {

QString reasonOf(int err) { return QString::fromLocal8Bit(std::strerror(err)); }

QByteArray native(const QString& path) { return QFile::encodeName(path); }

// A step that failed: what was being done, in Russian, and the system's error.
struct Failure {
    QString doing;
    int error = 0;
};

std::optional<Failure> failedAt(const QString& doing, int error = errno)
{
    return Failure{doing, error};
}

// A name for a file of passage beside `path`, hidden, that no other file is likely to have:
// the file's name (its start, so that a long one stays within a name's length) and a random
// number.
QString passingName(const QString& path)
{
    const QFileInfo info(path);
    return QStringLiteral("%1/.%2.%3.tmp")
        .arg(info.path(), info.fileName().left(64))
        .arg(QRandomGenerator::global()->generate64() & 0xFFFFFFFFFFFFull, 12, 16, QChar(u'0'));
}

// Closes a descriptor and removes a file left behind, unless told they are done with.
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
        for (int attempt = 0; attempt < 100; ++attempt) {
            const QString path = passingName(beside);
            fd_ = ::open(native(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                         mode_t(mode));
            if (fd_ >= 0) {
                path_ = path;
                return std::nullopt;
            }
            if (errno != EEXIST)
                return failedAt(QStringLiteral("создать новый файл рядом с ним"));
        }
        return failedAt(QStringLiteral("создать новый файл рядом с ним"), EEXIST);
    }

    int fd() const { return fd_; }
    const QString& path() const { return path_; }

    std::optional<Failure> close()
    {
        const int fd = fd_;
        fd_ = -1;
        // Linux frees the descriptor even when close() fails: it is never closed again.
        if (::close(fd) != 0)
            return failedAt(QStringLiteral("закрыть новый файл"));
        return std::nullopt;
    }

    // The file is where it belongs now.
    void renamed() { path_.clear(); }

  private:
    int fd_ = -1;
    QString path_;
};

std::optional<Failure> writeAll(int fd, const char* data, qsizetype size)
{
    while (size > 0) {
        const ssize_t wrote = ::write(fd, data, std::size_t(size));
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote < 0)
            return failedAt(QStringLiteral("записать новый файл"));
        if (wrote == 0)
            return failedAt(QStringLiteral("записать новый файл"), EIO);
        data += wrote;
        size -= wrote;
    }
    return std::nullopt;
}

std::optional<Failure> syncFile(int fd, const QString& doing)
{
    while (::fsync(fd) != 0) {
        if (errno != EINTR)
            return failedAt(doing);
    }
    return std::nullopt;
}

std::optional<Failure> renameOver(const QString& from, const QString& to, const QString& doing)
{
    if (::rename(native(from).constData(), native(to).constData()) != 0)
        return failedAt(doing);
    return std::nullopt;
}

using Step = std::function<std::optional<Failure>()>;

// A whole new file at `path`: written beside it, flushed to the disk, renamed over it, with
// `beforeRename` done once it is whole and before it takes the old one's place.
std::optional<Failure> writeReplacing(const QString& path, const QByteArray& bytes, int mode,
                                      const struct stat* old, const Step& beforeRename = {})
{
    TempFile temp;
    if (auto failure = temp.create(path, mode))
        return failure;
    if (old) {
        // The new file is the old one's: its owner (where we may), and its permission bits
        // (read, write, run; no set-user or set-group).
        if (old->st_uid != ::geteuid() || old->st_gid != ::getegid())
            (void)!::fchown(temp.fd(), old->st_uid, old->st_gid);
        if (::fchmod(temp.fd(), old->st_mode & 0777) != 0)
            return failedAt(QStringLiteral("дать новому файлу права старого"));
    }
    if (auto failure = writeAll(temp.fd(), bytes.constData(), bytes.size()))
        return failure;
    if (auto failure = syncFile(temp.fd(), QStringLiteral("сбросить новый файл на диск")))
        return failure;
    if (auto failure = temp.close())
        return failure;
    if (beforeRename)
        if (auto failure = beforeRename())
            return failure;
    if (auto failure = renameOver(temp.path(), path,
                                  QStringLiteral("поставить новый файл на "
                                                 "место старого")))
        return failure;
    temp.renamed();
    return std::nullopt;
}

// The old file's bytes copied into a new file at `backup`, for a disk without hard links.
std::optional<Failure> copyAside(const QString& path, const QString& backup, const struct stat& old)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failedAt(QStringLiteral("прочесть старый файл для копии"), EACCES);
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return failedAt(QStringLiteral("прочесть старый файл для копии"), EIO);
    return writeReplacing(backup, bytes, 0600, &old);
}

// The old file kept as `backup`: the same file under a second name when the disk has hard
// links (no byte is written), else a copy. The previous backup is replaced only once the new
// one is whole.
std::optional<Failure> keepBackup(const QString& path, const QString& backup,
                                  const struct stat& old)
{
    const QString link = passingName(backup);
    if (::link(native(path).constData(), native(link).constData()) == 0) {
        if (auto failure =
                renameOver(link, backup, QStringLiteral("сохранить копию старого файла"))) {
            ::unlink(native(link).constData());
            return failure;
        }
        return std::nullopt;
    }
    if (errno == ENOSPC || errno == EIO || errno == EROFS || errno == EACCES || errno == EDQUOT)
        return failedAt(QStringLiteral("сохранить копию старого файла"));
    return copyAside(path, backup, old);
}

std::optional<Failure> syncFolder(const QString& folder)
{
    const int fd = ::open(native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return failedAt(QStringLiteral("сбросить папку на диск"));
    std::optional<Failure> failure = syncFile(fd, QStringLiteral("сбросить папку на диск"));
    ::close(fd);
    return failure;
}

// Where the file's bytes are to go: the file a symbolic link points to, through every link.
QString targetOf(const QString& path)
{
    QFileInfo info(path);
    for (int links = 0; info.isSymLink() && links < 40; ++links)
        info = QFileInfo(info.symLinkTarget());
    return info.absoluteFilePath();
}

} // namespace

SaveOutcome saveAtomically(const QString& path, const QByteArray& bytes, const SaveOptions& options)
{
    const QString target = targetOf(path);
    const QString shown = QFileInfo(path).absoluteFilePath();
    SaveOutcome outcome;
    const auto failedWith = [&](const Failure& failure) {
        outcome.reason =
            QStringLiteral("не получилось %1 (%2)").arg(failure.doing, reasonOf(failure.error));
        outcome.error = QStringLiteral("Не удалось сохранить файл «%1»: %2. Файл не изменён.")
                            .arg(shown, outcome.reason);
        outcome.backup.clear();
        return outcome;
    };

    struct stat old {};
    const bool exists = ::stat(native(target).constData(), &old) == 0;
    if (!exists && errno != ENOENT)
        return failedWith(Failure{QStringLiteral("прочесть сведения о старом файле"), errno});
    if (exists && !S_ISREG(old.st_mode))
        return failedWith(Failure{QStringLiteral("заменить его: это не обычный файл"), EISDIR});
    QByteArray current;
    if (exists) {
        QFile file(target);
        if (!file.open(QIODevice::ReadOnly))
            return failedWith(Failure{QStringLiteral("прочесть старый файл"), EACCES});
        current = file.readAll();
        if (file.error() != QFileDevice::NoError)
            return failedWith(Failure{QStringLiteral("прочесть старый файл"), EIO});
    }
    outcome.version = exists ? versionOfBytes(current) : DiskVersion();
    const auto refused = [&](SaveOutcome::Refusal why, const QString& text) {
        outcome.refused = why;
        outcome.reason = text;
        outcome.error = QStringLiteral("Файл «%1» %2. Файл не изменён.").arg(shown, text);
        return outcome;
    };
    if (options.expected && *options.expected != outcome.version)
        return refused(SaveOutcome::Refusal::ChangedOnDisk,
                       outcome.version.exists ? QStringLiteral("изменён на диске с тех пор, как "
                                                               "редактор его прочёл")
                                              : QStringLiteral("удалён с диска с тех пор, как "
                                                               "редактор его прочёл"));
    // root may write anything: a file without a single write bit is protected all the same.
    if (exists && !options.replaceProtected &&
        (::access(native(target).constData(), W_OK) != 0 || (old.st_mode & 0222) == 0))
        return refused(SaveOutcome::Refusal::WriteProtected, QStringLiteral("защищён от записи"));
    // The same bytes again: the file stays, and so does the backup of the version before it.
    // The folder is flushed all the same, for a save asked again after its flush failed.
    outcome.unchanged = exists && current == bytes;
    if (!outcome.unchanged) {
        Step backup;
        if (exists && options.keepBackup) {
            outcome.backup = question_files::backupPathFor(target);
            backup = [&] { return keepBackup(target, outcome.backup, old); };
        }
        if (auto failure =
                writeReplacing(target, bytes, options.newFileMode, exists ? &old : nullptr, backup))
            return failedWith(*failure);
        outcome.version = versionOfBytes(bytes);
    }
    if (auto failure = syncFolder(QFileInfo(target).path())) {
        // The new file is in place, but the folder's record of it may not yet be on the disk.
        outcome.reason =
            QStringLiteral("не получилось %1 (%2)").arg(failure->doing, reasonOf(failure->error));
        outcome.error = QStringLiteral("Файл «%1» записан, но %2: после сбоя питания может "
                                       "остаться старый. Сохраните ещё раз.")
                            .arg(shown, outcome.reason);
        return outcome;
    }
    outcome.saved = true;
    return outcome;
}

} // namespace editor
