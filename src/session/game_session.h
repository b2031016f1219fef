#pragma once

#include "board/board_notice.h"
#include "journal/journal.h"
#include "journal/journal_folder.h"
#include "journal/journal_lock.h"
#include "journal/journal_writer.h"
#include "journal/timeline.h"
#include "names/control_names.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class Form1;
class SwitchableSound;

// One game on the board, kept: every event of the host's (and each countdown's end) is
// written to the game's journal as it happens, and the host can take judgments back and put
// them back.
//
//   1. The session hears every event after the board's handler has run, adds it to its
//      timeline and hands it to the journal's writer, which writes it off the window's thread
//      (journal_writer.h): the board draws at once, and what it has drawn reaches the file
//      as soon as the disk allows.
//   2. Undo and redo change the timeline, write "undo" or "redo", and rebuild the board from
//      the timeline (replay.h); a notice over the picture says what was taken back.
//   3. A game cut off is carried on from its journal: the board is rebuilt from it before the
//      window is shown, and the session writes on at its end.
//
// A journal that cannot be written never stops the game: it is said once, through `warn`
// (standard error), on the board (a notice) and in the host console (journalFault()).
class GameSession {
  public:
    using Warn = std::function<void(const QString& message)>;
    // How long the board shows that its journal stopped, or that a resumed game comes back
    // only in part.
    static constexpr int kJournalNoticeMs = 8000;

    // A new game of the questions in `questions`, to be written to a new journal in `folder`.
    GameSession(Form1& board, SwitchableSound& sound, JournalFolder folder,
                journal::QuestionFile questions, Warn warn);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // Carries on the game of the journal at `path`, read as `contents`, before the window is
    // shown, writing on through `held` (the journal locked; taken here when not given). The
    // board plays with the settings the journal keeps, where it keeps them.
    // Returns the empty text, or the fault when another board holds the journal or its
    // events do not play on this board (the session then writes nothing).
    QString resume(const QString& path, const journal::Contents& contents,
                   journal::HeldJournal held = {});

    bool canUndo() const { return timeline_.canUndo(); }
    bool canRedo() const { return timeline_.canRedo(); }
    // Each does nothing when there is nothing to take back or put back; true when it did.
    bool undo();
    bool redo();
    // The host's moves on a countdown (Form1::pauseCountdown, addCountdownTime), journaled as
    // events of the game; each does nothing, and is not written, while no countdown is on.
    bool pauseCountdown();
    bool addCountdownTime();
    // A team's name typed by the host before the first question (Form1::nameTeam), journaled.
    bool nameTeam(int team, const QString& name);

    // Writes a team's buzz to the journal (journal::buzzLine()); the game is not changed.
    void noteBuzz(int team, int place);

    // Called after every change of the game: an event, an undo, a redo, a resume.
    void onChanged(std::function<void()> observer);

    const Timeline& timeline() const { return timeline_; }
    const BoardNotice& notice() const { return notice_; }
    // The journal's file, once one is written.
    QString journalPath() const;
    // Why the journal stopped being written, in Russian; empty while it is written.
    const QString& journalFault() const { return journalFault_; }
    // Waits at most `most` for every line handed to the writer to be on disk; true when
    // they are (or there is no journal).
    bool settleJournal(JournalWriter::Wait most) const;

  private:
    // The step `move` done on the board by `done`, and journaled when it did anything.
    bool countdownMove(control::Name move, bool done);
    void handled(control::Name name);
    void write(const QByteArray& line);
    // The writer's warning, on the writer's thread: handed to the window's thread.
    JournalWriter::Warn failureOnThisThread();
    void journalFailed(const QString& reason);
    QByteArray resultLine() const;
    bool rebuild(const QByteArray& judgment, const QByteArray& line, const QString& what);
    void changed();

    Form1& board_;
    SwitchableSound& sound_;
    JournalFolder folder_;
    journal::QuestionFile questions_;
    Warn warn_;
    QObject failures_; // receives the writer's failures; goes after the writer
    std::unique_ptr<JournalWriter> writer_;
    QString journalFault_;
    Timeline timeline_;
    BoardNotice notice_;
    std::vector<std::function<void()>> observers_;
};
