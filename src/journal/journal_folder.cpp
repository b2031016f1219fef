/*
 * Names, lists and prunes the journals of one folder. newJournal() puts a fixed-width UTC stamp
 * first in the name, so newestFirst() can order games without opening a file; prune() reads each
 * listed journal and goes by the start time inside it.
 */
#include "journal/journal_folder.h"

#include "journal/journal.h"
#include "journal/journal_lock.h"
#include "journal/journal_stop.h"

#include "files/state_folder.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <vector>

namespace {
const QString kSuffix = QStringLiteral(".journal");
} // namespace

JournalFolder JournalFolder::standard() { return JournalFolder(files::stateFolder()); }

QString JournalFolder::newJournal(const QDateTime& started, qint64 processId) const
{
    // A start at 2026-12-19 13:45:07.250 UTC in process 4711 gives
    // game-20261219-134507-250-4711.journal.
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
    struct Finished {
        QString path;
        QDateTime started;
    };
    std::vector<Finished> finished;
    for (const QString& path : newestFirst()) {
        const journal::Contents contents = journal::readFile(path);
        if (contents.fault.isEmpty() && contents.timeline.finished())
            finished.push_back({path, contents.game.started});
    }
    // Stable, so games with equal starts keep the order of their names, newest first.
    std::stable_sort(finished.begin(), finished.end(),
                     [](const Finished& a, const Finished& b) { return a.started > b.started; });
    // With 23 finished games, indexes 20 to 22 come up for removal; a held one is skipped and no
    // other goes in its place.
    for (std::size_t n = kKept; n < finished.size(); ++n) {
        if (journal::isHeld(finished[n].path))
            continue; // its board still shows it
        QFile::remove(finished[n].path);
        // newestFirst() does not list stop marks, so one left behind here would never be pruned.
        journal::clearStopped(finished[n].path);
    }
}
