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
            unread->append(QStringLiteral("%1: %2").arg(path, contents.fault));
            continue;
        }
        const Timeline& timeline = contents.timeline;
        const std::optional<QDateTime> stopped = journal::stoppedEarly(path);
        if (!timeline.finished() && !stopped)
            continue;
        // The result line is written with the totals; a write cut off between the two
        // leaves the score to be counted from the judgments.
        FinishedGame game;
        game.finished = contents.result ? contents.result->finished : contents.game.started;
        if (stopped && !timeline.finished()) {
            game.finished = *stopped;
            game.cutShort = true;
        }
        game.questions = contents.game.questions.path;
        game.score = timeline.score();
        // The names the game began with, then those the host typed; a name typed empty is the
        // one it began with again.
        const game_settings::Settings settings =
            contents.game.settings.value_or(game_settings::Settings{});
        game.team1Name = settings.team1;
        game.team2Name = settings.team2;
        for (const QByteArray& step : timeline.steps())
            if (const Timeline::Naming naming = Timeline::naming(step); naming.team != 0)
                (naming.team == 1 ? game.team1Name : game.team2Name) =
                    naming.name.isEmpty() ? (naming.team == 1 ? settings.team1 : settings.team2)
                                          : naming.name;
        game.points = !settings.questionPoints.empty();
        if (contents.result && timeline.finished())
            game.resultLine = contents.result->line;
        games.push_back(game);
    }
    std::stable_sort(games.begin(), games.end(), [](const FinishedGame& a, const FinishedGame& b) {
        return a.finished > b.finished;
    });
    return games;
}

QString historyLine(const FinishedGame& game)
{
    const bool showsResult = !game.team1Name.isEmpty() || !game.team2Name.isEmpty() || game.points;
    // Put together piece by piece: a name is the host's text, never a pattern.
    const auto name = [](const QString& given, int team) {
        return given.isEmpty() ? QString::number(team) + QStringLiteral(" КОМАНДА")
                               : QStringLiteral("«") + given + QStringLiteral("»");
    };
    // The judgments count questions; the result line, the points.
    return game.finished.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")) +
           QStringLiteral("  ") + game.questions + QStringLiteral("  ") + name(game.team1Name, 1) +
           QLatin1Char(' ') + QString::number(game.score.team1) + QStringLiteral(" : ") +
           QString::number(game.score.team2) + QLatin1Char(' ') + name(game.team2Name, 2) +
           QStringLiteral("  неверных ответов: ") + QString::number(game.score.wrong) +
           (showsResult && !game.resultLine.isEmpty() ? QStringLiteral("  ") + game.resultLine
                                                      : QString()) +
           (game.cutShort ? QStringLiteral("  прервана: журнал остановился раньше игры, "
                                           "сохранено до этого времени")
                          : QString());
}
