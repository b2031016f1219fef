#include "journal/journal_folder.h"

#include <QDir>
#include <QFile>

namespace {
const QString kSuffix = QStringLiteral(".journal");
} // namespace

JournalFolder JournalFolder::standard()
{
    // A relative XDG_STATE_HOME is to be ignored, as the base directory rules say.
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (state.isEmpty() || QDir::isRelativePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return JournalFolder(state + QStringLiteral("/triviada"));
}

QString JournalFolder::newJournal(const QDateTime& started, qint64 processId) const
{
    const QString stamp = started.toUTC().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    return QStringLiteral("%1/game-%2-%3%4").arg(path_, stamp).arg(processId).arg(kSuffix);
}

QStringList JournalFolder::newestFirst() const
{
    const QDir folder(path_);
    QStringList names = folder.entryList({QStringLiteral("game-*") + kSuffix},
                                         QDir::Files | QDir::Hidden, QDir::Name | QDir::Reversed);
    for (QString& name : names)
        name = folder.filePath(name);
    return names;
}

void JournalFolder::prune() const
{
    const QStringList journals = newestFirst();
    for (qsizetype n = kKept; n < journals.size(); ++n)
        QFile::remove(journals[n]);
}
