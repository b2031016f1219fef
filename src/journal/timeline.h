#pragma once

#include "names/control_names.h"
#include "names/score.h"

#include <QByteArray>
#include <QString>

#include <vector>

// The game as the list of events that made it, with undo and redo. An event is the name of
// the control it came from (names/control_names.h): a button's click, or the countdown's
// tick that ended it (the earlier ticks follow from the click that started it).
// Played from the board's start, the list gives the board again, control for control.
//
// Undo takes back the last judgment (or the host's move on a countdown) and every event after it;
// each undo steps one judgment further back. Redo puts back what the last undo took, until an event
// of the host's own comes in between: then what was taken back is gone for good.
class Timeline {
  public:
    using Steps = std::vector<QByteArray>;

    // Whether the game is made of events of this control.
    static bool isStep(const QByteArray& control);
    // The judge buttons: team 1, team 2, a wrong answer.
    static bool isJudgment(const QByteArray& control);
    // The event of team `team` (1 or 2) given the name `name`, and back: the team and the name,
    // or team 0 when `step` is no such event.
    static QByteArray namingStep(int team, const QString& name);
    struct Naming {
        int team = 0;
        QString name;
    };
    static Naming naming(const QByteArray& step);
    // What one undo takes back: a judgment, or the host's pause or ten seconds more.
    static bool isUndoable(const QByteArray& step);

    // An event of `control`, which must be a step.
    void add(const QByteArray& control);
    bool canUndo() const;
    bool canRedo() const { return !taken_.empty(); }
    // Each returns the judgment taken back or put back, or the empty text when there is none
    // (and then changes nothing).
    QByteArray undo();
    QByteArray redo();

    const Steps& steps() const { return steps_; }
    // The results are shown: the totals button was the last event.
    bool finished() const;
    // How many events of `control` the game has.
    int count(control::Name control) const;
    // The judgments so far, counted.
    Score score() const;

  private:
    Steps steps_;
    std::vector<Steps> taken_; // what each undo took, the last undo's at the back
};
