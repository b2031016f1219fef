/*
 * Keeps the mark of an early stop as an empty file beside the journal: whether it exists says that
 * writing stopped, and the journal's own modification time says when.
 */
#include "journal/journal_stop.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

namespace journal {

QString stopMarkOf(const QString& journalPath) { return journalPath + QStringLiteral(".stopped"); }

void markStopped(const QString& journalPath)
{
    // With neither O_EXCL nor O_TRUNC, marking a journal twice does no harm.
    const int fd = ::open(QFile::encodeName(stopMarkOf(journalPath)).constData(),
                          O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd >= 0)
        ::close(fd);
}

void clearStopped(const QString& journalPath) { QFile::remove(stopMarkOf(journalPath)); }

std::optional<QDateTime> stoppedEarly(const QString& journalPath)
{
    if (!QFileInfo::exists(stopMarkOf(journalPath)))
        return std::nullopt;
    return QFileInfo(journalPath).lastModified();
}

QString savedAtText(const QDateTime& time)
{
    return time.toLocalTime().toString(QStringLiteral("dd.MM.yyyy в HH:mm:ss"));
}

} // namespace journal
