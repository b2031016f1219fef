#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

// Where the journals of games live, one file a game: the user's state folder
// (files/state_folder.h), or a folder of the caller's. A journal's name begins with the time its
// game started, in UTC, so names sort from the oldest game to the newest while the clock is right.
// Of the games that reached their results, the newest kKept by the start their journals give are
// kept; a game that did not, or that a board holds, is never pruned.
class JournalFolder {
  public:
    static constexpr int kKept = 20;

    explicit JournalFolder(QString path) : path_(std::move(path)) {}
    // The folder of the user's state, as the XDG base directories give it.
    static JournalFolder standard();

    const QString& path() const { return path_; }
    // The name for the journal of a game that starts now.
    QString newJournal(const QDateTime& started, qint64 processId) const;
    // The journals there, the newest game first.
    QStringList newestFirst() const;
    // Removes the journals of all but the newest kKept finished games. Reads every journal:
    // for the writer's thread, never the window's.
    void prune() const;

  private:
    QString path_;
};
