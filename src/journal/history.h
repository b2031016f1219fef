#pragma once

#include "journal/journal_folder.h"
#include "names/score.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <vector>

struct FinishedGame {
    QDateTime finished;
    QString questions; // the question file's path
    Score score;
    // The journal stopped early (journal_stop.h): the game as far as it was saved, dated by
    // its last saved action.
    bool cutShort = false;
    // The teams' names, from the game's settings or typed by the host, empty for a team not
    // named; with a name, or questions worth more than a point, the board's result line,
    // which shows the points.
    QString team1Name, team2Name;
    bool points = false; // some question was worth other than one point
    QString resultLine;
};

// The games of `folder`'s journals that reached their results, and those whose journal
// stopped before the game did, the newest first. Journals that cannot be read are left out,
// each told in `unread` with its fault.
std::vector<FinishedGame> finishedGames(const JournalFolder& folder, QStringList* unread);

// One game as --history prints it: the date and time (local), the question file, the score
// as "1 КОМАНДА N : M 2 КОМАНДА" (the teams' names where the host gave them, and then the
// board's result line with the points, which it also shows for a game of points), and the wrong
// answers; a game cut short says so.
QString historyLine(const FinishedGame& game);
