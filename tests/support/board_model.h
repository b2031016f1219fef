#pragma once

#include "named.h"

#include "questions/game_settings.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

class GameDriver;

// A small model of the board written from the rules of play alone, for tests that play
// random games and check the real board against it after every event. The bank is the one
// the tests' boards hold: question n is "Qn", its answer "An".
namespace board_model {

enum Control {
    Number1,
    Number2,
    Number3,
    Number4,
    Number5,
    Number6,
    Number7,
    Answer,
    Team1,
    Team2,
    Wrong,
    NextRound,
    Totals,
    kControls
};

// The buttons of the model, in its order.
inline constexpr std::array<control::Name, kControls> kButtonNames = {
    control::number1,    control::number2,    control::number3,    control::number4,
    control::number5,    control::number6,    control::number7,    control::showAnswer,
    control::judgeTeam1, control::judgeTeam2, control::judgeWrong, control::nextRound,
    control::totals,
};

inline const control::Name kLabels[] = {control::roundNumber,     control::team1Score,
                                        control::team2Score,      control::questionStrip,
                                        control::answerStrip,     control::countdownFigure,
                                        control::wrongCount,      control::questionsOpened,
                                        control::questionsLoaded, control::greeting};

// What a key means to the host, by the rules of play.
enum class Meaning { Digit, Wrong, Forward, Back, Help, Escape, None };

struct ModelKey {
    const char* name; // in the tests' keyboard (key_strokes.h)
    Meaning meaning;
    int digit = -1;
};

// The board as the rules describe it.
struct Board {
    explicit Board(int questions, const game_settings::Settings& host = {})
        : kol(questions), settings(host)
    {
        shown.fill(true);
        shown[Answer] = false;
        shown[Totals] = false;
        enabled.fill(false);
        for (int n = Number1; n <= Number7; ++n)
            enabled[n] = true;
        enabled[Answer] = true;
        enabled[Totals] = true;
        text[named(control::roundNumber)] = "1";
        text[named(control::team1Score)] = text[named(control::team2Score)] =
            text[named(control::wrongCount)] = "0";
        text[named(control::questionsLoaded)] = QString::number(kol);
    }

    QString question(int n) const { return n <= kol ? QStringLiteral("Q%1").arg(n) : ""; }
    QString answer(int n) const { return n <= kol ? QStringLiteral("A%1").arg(n) : ""; }
    void setNumbersEnabled(bool on)
    {
        for (int n = Number1; n <= Number7; ++n)
            enabled[n] = on;
    }

    bool usable(Control c) const { return shown[c] && enabled[c]; }

    // Whether the click did anything.
    bool click(Control c)
    {
        if (!shown[c] || !enabled[c])
            return false;
        if (c <= Number7) {
            ++opened;
            slot = round * 7 - 7 + (c - Number1 + 1);
            text[named(control::questionsOpened)] = QString::number(opened);
            text[named(control::questionStrip)] = question(slot);
            text[named(control::answerStrip)] = "";
            shown[c] = false;
            setNumbersEnabled(false);
            seconds = settings.countdownOf(slot);
            timer = true;
            added = 0;
        } else if (c == Answer) {
            text[named(control::answerStrip)] = answer(slot);
            shown[Answer] = false;
            enabled[Team1] = enabled[Team2] = enabled[Wrong] = true;
        } else if (c == Team1 || c == Team2 || c == Wrong) {
            int& counter = c == Team1 ? team1 : c == Team2 ? team2 : wrong;
            ++counter;
            // A team gets what the question is worth; a wrong answer counts one.
            int& shownCounter = c == Team1 ? points1 : c == Team2 ? points2 : wrong;
            if (c != Wrong)
                shownCounter += settings.pointsOf(slot);
            text[c == Team1   ? named(control::team1Score)
                 : c == Team2 ? named(control::team2Score)
                              : named(control::wrongCount)] = QString::number(shownCounter);
            enabled[Team1] = enabled[Team2] = enabled[Wrong] = false;
            setNumbersEnabled(true);
            if (opened < kol) {
                if ((team1 + team2 + wrong) % 7 == 0)
                    enabled[NextRound] = true;
            } else {
                enabled[NextRound] = false;
                setNumbersEnabled(false);
                text[named(control::questionStrip)] = text[named(control::answerStrip)] = "";
                shown[Totals] = true;
            }
        } else if (c == NextRound) {
            for (int n = Number1; n <= Number7; ++n)
                shown[n] = true;
            ++round;
            text[named(control::roundNumber)] = QString::number(round);
            text[named(control::questionStrip)] = text[named(control::answerStrip)] = "";
            enabled[NextRound] = false;
        } else if (c == Totals) {
            shown[Totals] = false;
            text[named(control::greeting)] = "ПОЗДРАВЛЯЕМ!";
            text[named(control::answerStrip)] =
                "Правила движения каждый должен знать, и без промедления их нужно выполнять!";
            const QString winner1 = settings.team1.isEmpty()
                                        ? QStringLiteral("№1")
                                        : QStringLiteral("«") + settings.team1 + "»";
            const QString winner2 = settings.team2.isEmpty()
                                        ? QStringLiteral("№2")
                                        : QStringLiteral("«") + settings.team2 + "»";
            if (points1 == points2)
                text[named(control::questionStrip)] = "Боевая ничья! Все молодцы!";
            else if (points1 > points2)
                text[named(control::questionStrip)] =
                    QStringLiteral("Результат- %1 : %2. Победила команда ")
                        .arg(points1)
                        .arg(points2) +
                    winner1;
            else
                text[named(control::questionStrip)] =
                    QStringLiteral("Результат:  %1 : %2. Победила команда ")
                        .arg(points2)
                        .arg(points1) +
                    winner2;
        }
        return true;
    }

    bool countdownOn() const { return timer || paused; }
    // The host's pause: a running countdown stops where it stands, a paused one runs on.
    bool pause()
    {
        if (!countdownOn())
            return false;
        paused = !paused;
        timer = !paused;
        return true;
    }
    // Ten seconds more, while the figure stays within two digits.
    bool moreTime()
    {
        if (!countdownOn() || settings.countdownOf(slot) + 10 * (added + 1) > 99)
            return false;
        seconds += 10;
        ++added;
        return true;
    }
    // A board rebuilt from its events: a countdown on starts again from its click, with the
    // time the host added since.
    void rebuilt()
    {
        if (!countdownOn())
            return;
        seconds = settings.countdownOf(slot) + 10 * added;
        text[named(control::countdownFigure)] = "";
    }

    void tick(QStringList& sounds)
    {
        if (!timer)
            return;
        --seconds;
        if (seconds >= 0) {
            text[named(control::countdownFigure)] = QString::number(seconds);
            sounds << "tik";
        } else {
            text[named(control::countdownFigure)] = "";
            sounds << "gong";
            shown[Answer] = true;
            timer = false;
        }
    }

    int kol;
    game_settings::Settings settings;
    // team1 and team2 count judgments; points1 and points2 are what the teams scored.
    int round = 1, opened = 0, slot = 0, team1 = 0, team2 = 0, wrong = 0, seconds = 0;
    int points1 = 0, points2 = 0;
    int added = 0; // the host's ten seconds added to this countdown
    bool timer = false, paused = false;
    std::array<bool, kControls> shown{};
    std::array<bool, kControls> enabled{};
    QMap<QString, QString> text;
};

inline bool isJudgment(Control c) { return c == Team1 || c == Team2 || c == Wrong; }

// The board with the host's undo and redo. Every judgment keeps a copy of the board from
// just before it; undo goes back to the last copy, redo forward to the board as it was when
// undone, until the host does something else. Nothing that was heard is heard again.
struct Model {
    explicit Model(int questions, const game_settings::Settings& settings = {})
        : board(questions, settings)
    {
    }

    // A click on the board; with the help card open it lands on the card and closes it.
    void mouseClick(Control c)
    {
        if (helpOpen)
            helpOpen = false;
        else
            click(c);
    }

    // The control a key stands for now, if any.
    std::optional<Control> standsFor(const ModelKey& key, qint64 now) const
    {
        if (key.meaning == Meaning::Forward)
            for (Control step : {Answer, NextRound, Totals})
                if (board.usable(step))
                    return step;
        if (key.meaning == Meaning::Wrong && board.usable(Wrong))
            return Wrong;
        if (key.meaning != Meaning::Digit || now < digitsRestUntil)
            return std::nullopt;
        const std::optional<Control> judge = key.digit == 1   ? Team1
                                             : key.digit == 2 ? Team2
                                             : key.digit == 0 ? Wrong
                                                              : std::optional<Control>();
        if (judge && board.usable(*judge))
            return judge;
        if (key.digit >= 1 && key.digit <= 7 && board.usable(Control(Number1 + key.digit - 1)))
            return Control(Number1 + key.digit - 1);
        return std::nullopt;
    }

    // A key of the host's; the help card and the digits' rest after a judgment by key are the
    // host's keyboard's, not the board's, and undo leaves them as they are.
    void press(const ModelKey& key, qint64 now)
    {
        if (helpOpen) {
            if (key.meaning == Meaning::Help || key.meaning == Meaning::Escape)
                helpOpen = false;
            return;
        }
        if (key.meaning == Meaning::Help)
            helpOpen = true;
        if (key.meaning == Meaning::Back)
            undo();
        if (const std::optional<Control> c = standsFor(key, now)) {
            click(*c);
            if (isJudgment(*c))
                digitsRestUntil = now + 700;
        }
    }

    void click(Control c)
    {
        const Board before = board;
        if (!board.click(c))
            return;
        if (isJudgment(c))
            undoable.push_back(before);
        redoable.clear();
    }
    // The gong is an event of the game: what undo took back is gone for good after it.
    void tick()
    {
        const bool running = board.timer;
        board.tick(sounds);
        if (running && !board.timer)
            redoable.clear();
    }
    // The host's move on a countdown, taken back by undo as a judgment is.
    void countdownMove(bool pause)
    {
        const Board before = board;
        if (!(pause ? board.pause() : board.moreTime()))
            return;
        undoable.push_back(before);
        redoable.clear();
    }
    void undo()
    {
        if (undoable.empty())
            return;
        redoable.push_back(board);
        board = undoable.back();
        undoable.pop_back();
        board.rebuilt();
    }
    void redo()
    {
        if (redoable.empty())
            return;
        undoable.push_back(board);
        board = redoable.back();
        redoable.pop_back();
        // A countdown that ran when its judgment was taken back starts again from its click.
        board.rebuilt();
    }

    Board board;
    std::vector<Board> undoable, redoable;
    bool helpOpen = false;
    qint64 digitsRestUntil = 0;
    QStringList sounds;
};

// The model's control of that name; kControls for a name it does not have.
Control controlNamed(control::Name name);

// Where the board (its buttons, labels, countdown, sounds, undo and redo) is not the model's;
// empty when it is.
QString boardMismatch(GameDriver& game, const Model& model);

} // namespace board_model
