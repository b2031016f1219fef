// Feeds arbitrary bytes to the game journal's reader and checks what it promises: a fault or
// a game, never both; a game read up to the end of a whole line, with a dropped tail exactly
// when bytes follow that line; the same game again from those whole lines alone; only the
// board's events in its timeline; a result only while the game ends in its results, and one
// that adds up. A journal cut anywhere reads too (fault or game), and a cut after its last
// whole line changes nothing.
#include "journal/journal.h"

#include "promise.h"

#include <QByteArray>

#include <cstdint>

namespace {

void checkGame(const journal::Contents& contents, const QByteArray& bytes)
{
    check(contents.wholeBytes > 0 && contents.wholeBytes <= bytes.size(), "whole bytes in range");
    check(bytes[contents.wholeBytes - 1] == '\n', "the game ends with a whole line");
    check(contents.droppedTail == (contents.wholeBytes < bytes.size()),
          "a tail is dropped exactly when bytes follow the last whole line");
    check(!contents.game.questions.path.isEmpty(), "a game names its question file");
    check(contents.game.questions.sha256.size() == 64, "a game has its file's digest");
    for (const QByteArray& step : contents.timeline.steps())
        check(Timeline::isStep(step), "only the board's events are steps");
    if (contents.result) {
        check(contents.timeline.finished(), "a result only while the game ends in it");
        const Score& score = contents.result->score;
        check(score.team1 == contents.timeline.count(control::judgeTeam1) &&
                  score.team2 == contents.timeline.count(control::judgeTeam2) &&
                  score.wrong == contents.timeline.count(control::judgeWrong),
              "the result adds up");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const journal::Contents contents = journal::read(bytes);
    // A cut at any byte reads as a fault or a game, like any other file.
    const journal::Contents cut = journal::read(bytes.left(bytes.size() / 2));
    if (cut.fault.isEmpty())
        checkGame(cut, bytes.left(bytes.size() / 2));
    if (!contents.fault.isEmpty())
        return 0;
    checkGame(contents, bytes);

    const journal::Contents whole = journal::read(bytes.left(contents.wholeBytes));
    check(whole.fault.isEmpty() && !whole.droppedTail, "the whole lines read alone");
    check(whole.timeline.steps() == contents.timeline.steps(), "the same game from them");
    check(whole.timeline.canRedo() == contents.timeline.canRedo(), "the same redo from them");
    check(whole.game.questions.path == contents.game.questions.path, "the same question file");
    return 0;
}
