/*
 * Opens an existing journal for appending and takes its lock, returning either the open file or a
 * message for the host.
 */
#include "journal/journal_lock.h"

#include "files/system_error.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>

namespace journal {

std::variant<HeldJournal, QString> holdJournal(const QString& path)
{
    // Without O_CREAT, a missing journal is an error here, not a new empty file.
    HeldJournal held(::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_CLOEXEC));
    if (!held.isOpen())
        return QStringLiteral("журнал игры %1 не открывается для записи: %2")
            .arg(path, files::systemReason(errno));
    if (lockNow(held.fd()))
        return held;
    // The holder may let go after lockNow() fails, so there may be no process to name.
    const std::optional<qint64> holder = holderOf(path);
    const QString who =
        holder ? QStringLiteral("процесс %1").arg(*holder) : QStringLiteral("процесс не известен");
    return QStringLiteral("игра из журнала %1 уже идёт на другом табло (%2); второе табло её не "
                          "продолжит, пока первое не закрыто")
        .arg(path, who);
}

} // namespace journal
