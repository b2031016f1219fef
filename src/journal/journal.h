#pragma once

#include "journal/timeline.h"
#include "questions/game_settings.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>

#include <memory>

#include <optional>

// The game journal: a text file of whole lines, each written in one piece and made durable
// before the next event is handled.
//
//   triviada-journal 1                                  what the file is, and its version
//   3f1c game <started> <sha256> <question file path>   the game and its question file
//   8e21 settings <settings file text>                  the settings the game began with
//   a0e2 do Command3                                    an event of a control
//   77b1 undo / 9d04 redo                               the host took back or put back
//   41d0 buzz <team> <place>                            a team's phone buzzed: 1st, 2nd,
//                                                       or 0 outside a question's time
//   5c3e result <team 1> <team 2> <wrong> <finished> <final line>
//
// Every line but the first begins with the CRC-16 of the rest of it, in four hex digits.
// Times are UTC in ISO 8601 with milliseconds; the path and the final line are
// percent-encoded, so no field holds a space or a line break. The settings follow the game's
// line, the text of a settings file as game_settings::write() makes it; a journal written
// before they were kept has none, and its game plays with the file's settings. Each line has
// exactly one spelling: a line that is not as the writer writes it is no line of a journal.
//
// A write cut off at any byte leaves at most one damaged line, the last: a reader drops it
// and reads the journal up to the last whole event.
namespace journal {

inline constexpr int kVersion = 1;

class DigestToCome;

struct QuestionFile {
    QString path;      // absolute
    QByteArray sha256; // of its bytes, in lowercase hex
    // The digest while it is still being made (questionFileLater()); settleDigest() takes it.
    std::shared_ptr<DigestToCome> sha256ToCome{};
};

struct Game {
    QDateTime started;
    QuestionFile questions;
    // What the game was set to when it began: its teams' names, countdowns and points. None
    // in a journal written before the settings were kept.
    std::optional<game_settings::Settings> settings{};
};

struct Result {
    Score score;
    QDateTime finished;
    QString line; // the result line the board showed
};

// The question file at `absolutePath` as a journal names it; the digest is empty when the
// file cannot be read.
QuestionFile questionFile(const QString& absolutePath);
// The same, its digest made on a thread of its own: hashing a large file takes far longer
// than loading it, and a new game needs the digest only when its journal is made.
QuestionFile questionFileLater(const QString& absolutePath);
// Puts the digest in place, waiting for it if it is still being made.
void settleDigest(QuestionFile& file);

// The lines the writer writes, each with its line break. The first is the lines that open a
// journal: what the file is, the game, and its settings where the game has them.
QByteArray openingLines(const Game& game);
QByteArray stepLine(const QByteArray& control);
QByteArray undoLine();
QByteArray redoLine();
// A team's buzzer: `team` 1 or 2, `place` 1 or 2 while a question was open, 0 outside it.
// A buzz is kept for the record; it changes nothing in the game.
QByteArray buzzLine(int team, int place);
QByteArray resultLine(const Result& result);

// A journal as read back.
struct Contents {
    Game game;
    Timeline timeline; // every event, undo and redo applied in order
    // The last result, while the game ends in its results.
    std::optional<Result> result;
    // The bytes up to the end of the last whole line read: where a writer carries on.
    qint64 wholeBytes = 0;
    // A last line cut off or damaged was left out.
    bool droppedTail = false;
    // Empty when the journal reads; otherwise what is wrong with it, in Russian. A journal
    // with a fault has no game to go on with.
    QString fault;
};

Contents read(QByteArrayView bytes);
// Reads the journal at `path`; a file that cannot be read, or is far larger than any game's
// journal, reads as a fault.
Contents readFile(const QString& path);

} // namespace journal
