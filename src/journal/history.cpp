/*
 * Builds the list of past games from the journals in a folder and words each as a line of text.
 * finishedGames reads every journal anew, and historyLine needs only the FinishedGame it is given.
 */
#include "journal/history.h"

#include "journal/journal.h"
#include "journal/journal_stop.h"

#include <algorithm>

std::vector<FinishedGame> finishedGames(const JournalFolder& folder, QStringList* unread)
{
    std::vector<FinishedGame> games;
    for (const QString& path : folder.newestFirst()) {
        const journal::Contents contents = journal::readFile(path);
        if (!contents.fault.isEmpty()) {
            // unread must not be null: it is used as soon as one journal has a fault.
            unread->append(QStringLiteral("%1: %2").arg(path, contents.fault));
            continue;
        }
        const Timeline& timeline = contents.timeline;
        const std::optional<QDateTime> stopped = journal::stoppedEarly(path);
        // A game that has neither finished nor stopped early is passed over without a note in
        // unread.
        if (!timeline.finished() && !stopped)
            continue;
        // The result line is written with the totals; a write cut off between the two
        // leaves the score to be counted from the judgments.
        FinishedGame game;
        // Without a result line the game is dated by its start.
        game.finished = contents.result ? contents.result->finished : contents.game.started;
        // A finished game keeps its date and is not marked cut short, even if stoppedEarly gives a
        // time.
        if (stopped && !timeline.finished()) {
            game.finished = *stopped;
            game.cutShort = true;
        }
        game.questions = contents.game.questions.path;
        game.score = timeline.score();
        games.push_back(game);
    }
    // Sorted again by the dates settled above; games of equal date keep the folder's order.
    std::stable_sort(games.begin(), games.end(), [](const FinishedGame& a, const FinishedGame& b) {
        return a.finished > b.finished;
    });
    return games;
}

QString historyLine(const FinishedGame& game)
{
    return QStringLiteral("%1  %2  1 КОМАНДА %3 : %4 2 КОМАНДА  неверных ответов: %5")
               .arg(game.finished.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")),
                    game.questions)
               .arg(game.score.team1)
               .arg(game.score.team2)
               .arg(game.score.wrong) +
           (game.cutShort ? QStringLiteral("  прервана: журнал остановился раньше игры, "
                                           "сохранено до этого времени")
                          : QString());
}
