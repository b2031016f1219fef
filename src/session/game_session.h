#pragma once

#include "board/board_notice.h"
#include "journal/journal.h"
#include "journal/journal_folder.h"
#include "journal/journal_writer.h"
#include "journal/timeline.h"
#include "names/control_names.h"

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
//      timeline and writes it to the journal before the event loop goes on, so whatever the
//      board has drawn is on disk.
//   2. Undo and redo change the timeline, write "undo" or "redo", and rebuild the board from
//      the timeline (replay.h); a notice over the picture says what was taken back.
//   3. A game cut off is carried on from its journal: the board is rebuilt from it before the
//      window is shown, and the session writes on at its end.
//
// A journal that cannot be written never stops the game: it is said once, through `warn`.
class GameSession {
  public:
    using Warn = JournalWriter::Warn;

    // A new game of the questions in `questions`, to be written to a new journal in `folder`.
    GameSession(Form1& board, SwitchableSound& sound, JournalFolder folder,
                journal::QuestionFile questions, Warn warn);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // Carries on the game of the journal at `path`, read as `contents`, before the window is
    // shown. Returns the empty text, or the fault when the journal's events do not play on
    // this board (the session then writes nothing).
    QString resume(const QString& path, const journal::Contents& contents);

    bool canUndo() const { return timeline_.canUndo(); }
    bool canRedo() const { return timeline_.canRedo(); }
    // Each does nothing when there is nothing to take back or put back; true when it did.
    bool undo();
    bool redo();

    // Called after every change of the game: an event, an undo, a redo, a resume.
    void onChanged(std::function<void()> observer);

    const Timeline& timeline() const { return timeline_; }
    const BoardNotice& notice() const { return notice_; }
    // The journal's file, once one is written.
    QString journalPath() const;

  private:
    void handled(control::Name name);
    void write(const QByteArray& line);
    QByteArray resultLine() const;
    bool rebuild(const QByteArray& judgment, const QByteArray& line, const QString& what);
    void changed();

    Form1& board_;
    SwitchableSound& sound_;
    JournalFolder folder_;
    journal::QuestionFile questions_;
    Warn warn_;
    std::unique_ptr<JournalWriter> writer_;
    Timeline timeline_;
    BoardNotice notice_;
    std::vector<std::function<void()>> observers_;
};
