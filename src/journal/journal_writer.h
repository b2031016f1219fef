#pragma once

#include "journal/journal_lock.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>

// Appends whole lines to a journal file off the caller's thread, in the order given, so that
// the board never waits for the disk. Two threads of the writer's own share the file: one
// writes each line as soon as it is handed in, the other makes what has been written durable
// (fsync) as soon as the disk allows. A disk that stalls in fsync holds up neither the board
// nor the lines after it: they reach the file, and so survive the program, at once; only a
// machine that dies within the stall loses them.
//
// A new file is made at the first line, with its opening lines in the same write, and locked
// for the life of the writer (journal_lock.h); a new file's folder entry is made durable too.
// A write or a sync that fails (a read-only folder, a full disk, a failing one) is told once
// through `warn`, on one of the writer's threads, the file is marked as stopped early
// (journal_stop.h), and nothing more is written: the game goes on unsaved. The file stays
// locked all the same, so no other board takes the game over.
class JournalWriter {
  public:
    using Warn = std::function<void(const QString& message)>;
    using Made = std::function<void()>;
    using Wait = std::chrono::milliseconds;
    // The longest the end of the program waits for lines still on their way to the disk.
    static constexpr Wait kEndWait{500};

    // A new journal at `path`, which begins with `opening`; `made` runs on the writer's
    // thread once the file is there.
    JournalWriter(QString path, QByteArray opening, Warn warn, Made made = {});
    // An existing journal, held, carried on after its first `wholeBytes` bytes; whatever
    // follows them (a line cut off) is cut away before the next line is written.
    JournalWriter(QString path, journal::HeldJournal held, qint64 wholeBytes, Warn warn);
    // Waits at most kEndWait for every line to be written and synced, then leaves the
    // writer's threads to finish on their own: `warn` is not called after this returns.
    ~JournalWriter();
    JournalWriter(const JournalWriter&) = delete;
    JournalWriter& operator=(const JournalWriter&) = delete;

    // Hands a line in, and returns at once.
    void append(const QByteArray& line);
    // Waits at most `most` until every line handed in is written and synced, or the writer
    // has failed; true when every line is on disk.
    bool settle(Wait most) const;

    const QString& path() const { return path_; }
    bool failed() const;

  private:
    struct Shared;
    void start();
    QString path_;
    std::shared_ptr<Shared> shared_;
};
