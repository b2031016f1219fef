#pragma once

#include <QString>
#include <QStringList>

class Form1;

// What the host console shows, read off the board. The board keeps the game; this is a copy
// of what it shows, plus the question and answer in the slot the board has open, which the
// host sees before the board reveals the answer.
struct ConsoleState {
    QString round;                // Label2
    int judged = 0;               // the three counter labels added up
    int kol = 0;                  // questions loaded
    QString team1, team2, wrong;  // Label3, Label4, Label8
    QString team1Name, team2Name; // the judge buttons' captions: the teams' names
    QString countdown;            // Label7, empty while no countdown runs
    bool questionOpen = false;    // a number pressed and its question not judged yet
    int slot = 0;                 // the open question's place in the file, from 1
    int number = 0;               // the number button that opened it, 1 to 7
    QString question, answer;     // the texts in that slot, shown as the board shows them
    bool answerOnBoard = false;   // ОТВЕТ has been pressed for it
    // The captions of the number buttons still shown, each with what its question is worth
    // where it is worth more than a point: "4 (2 балла)".
    QStringList remainingNumbers;
    QString nextStep; // what the host can do now
};

ConsoleState readConsoleState(Form1& board);

// The console's headings over the question and the answer, and the numbers still to play, as
// the host reads them; a phone in the host's hand reads the same.
QString questionHeading(const ConsoleState& state);
QString answerHeading(const ConsoleState& state);
QString remaining(const QStringList& numbers);
