#include "editor/atomic_save.h"

#include "files/durable_write.h"
#include "files/replace_file.h"
#include "questions/backup_name.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace editor {

namespace {

using files::Failure;

QByteArray native(const QString& path) { return QFile::encodeName(path); }

std::optional<Failure> failedAt(const QString& doing, int error = errno)
{
    return Failure{doing, error};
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
    files::Replacing how;
    how.newFileMode = 0600;
    how.like = &old;
    return files::writeReplacing(backup, bytes, how);
}

// The old file kept as `backup`: the same file under a second name when the disk has hard
// links (no byte is written), else a copy. The previous backup is replaced only once the new
// one is whole.
std::optional<Failure> keepBackup(const QString& path, const QString& backup,
                                  const struct stat& old)
{
    const QString link = files::passingName(backup);
    if (::link(native(path).constData(), native(link).constData()) == 0) {
        if (const int error = files::renameOver(link, backup)) {
            ::unlink(native(link).constData());
            return failedAt(QStringLiteral("сохранить копию старого файла"), error);
        }
        return std::nullopt;
    }
    if (errno == ENOSPC || errno == EIO || errno == EROFS || errno == EACCES || errno == EDQUOT)
        return failedAt(QStringLiteral("сохранить копию старого файла"));
    return copyAside(path, backup, old);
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
        outcome.reason = failure.text();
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
        files::Replacing how;
        how.newFileMode = options.newFileMode;
        how.like = exists ? &old : nullptr;
        if (exists && options.keepBackup) {
            outcome.backup = question_files::backupPathFor(target);
            how.beforeRename = [&] { return keepBackup(target, outcome.backup, old); };
        }
        if (auto failure = files::writeReplacing(target, bytes, how))
            return failedWith(*failure);
        outcome.version = versionOfBytes(bytes);
    }
    if (auto failure = files::syncFolderStep(QFileInfo(target).path())) {
        // The new file is in place, but the folder's record of it may not yet be on the disk.
        outcome.reason = failure->text();
        outcome.error = QStringLiteral("Файл «%1» записан, но %2: после сбоя питания может "
                                       "остаться старый. Сохраните ещё раз.")
                            .arg(shown, outcome.reason);
        return outcome;
    }
    outcome.saved = true;
    return outcome;
}

} // namespace editor
