#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// Appends whole lines to a journal file and makes each durable (fsync) before it returns, so
// that what the board has drawn is on disk before the next event is handled.
//
// The file is made at the first line, with its opening lines in the same write; a new file's
// folder entry is made durable too. A write that fails (a read-only folder, a full disk) is
// told once through `warn`, and nothing more is written: the game goes on unsaved.
class JournalWriter {
  public:
    using Warn = std::function<void(const QString& message)>;

    // A new journal at `path`, which begins with `opening`.
    JournalWriter(QString path, QByteArray opening, Warn warn);
    // An existing journal, carried on after its first `wholeBytes` bytes; whatever follows
    // them (a line cut off) is cut away before the next line is written.
    JournalWriter(QString path, qint64 wholeBytes, Warn warn);
    ~JournalWriter();
    JournalWriter(const JournalWriter&) = delete;
    JournalWriter& operator=(const JournalWriter&) = delete;

    // True when the line is on disk.
    bool append(const QByteArray& line);

    const QString& path() const { return path_; }
    bool failed() const { return failed_; }
    // Whether the file has been made (or taken over) by this writer yet.
    bool isOpen() const { return fd_ >= 0; }

  private:
    bool open();
    bool writeAll(const QByteArray& bytes);
    void fail(const QString& reason);

    QString path_;
    QByteArray pending_; // written before the first line: a new journal's opening lines
    qint64 carryOnAt_ = -1;
    Warn warn_;
    int fd_ = -1;
    bool failed_ = false;
};
