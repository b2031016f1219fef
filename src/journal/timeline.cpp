/*
 * Keeps a game as a flat list of events and a stack of the tails that undo cut from it. undo()
 * moves a tail from steps_ to taken_, redo() moves the latest one back, and add() empties the
 * stack. The score and the finished state are worked out from steps_ at each call, so they follow
 * undo and redo with nothing else to update.
 */
#include "journal/timeline.h"

#include "names/control_names.h"

#include <algorithm>
#include <iterator>

namespace {

// The board's controls whose events change the game. ВЫХОД ends the program and is no part
// of the game; a tick but the last of a countdown follows from the number that started it.
constexpr control::Name kSteps[] = {
    control::number1,    control::number2,    control::number3,    control::number4,
    control::number5,    control::number6,    control::number7,    control::showAnswer,
    control::judgeTeam1, control::judgeTeam2, control::judgeWrong, control::nextRound,
    control::totals,     control::countdown,
};

template <std::size_t N>
bool among(const control::Name (&names)[N], const QByteArray& step)
{
    return std::any_of(std::begin(names), std::end(names),
                       [&](control::Name name) { return name.is(step.constData()); });
}

} // namespace

bool Timeline::isStep(const QByteArray& control)
{
    // A naming event carries its team and name after the control's word, so it matches no plain
    // control name and has to be parsed.
    return among(kSteps, control) || among(control::kCountdownMoves, control) ||
           naming(control).team != 0;
}

QByteArray Timeline::namingStep(int team, const QString& name)
{
    // Percent-encoding keeps spaces and line breaks out of the event: team 2 named "Red Fox" ends
    // in 2:Red%20Fox.
    return control::teamName.spelling() + QByteArray::number(team) + ':' +
           name.toUtf8().toPercentEncoding();
}

Timeline::Naming Timeline::naming(const QByteArray& step)
{
    const QByteArray word(control::teamName.spelling());
    for (int team : {1, 2}) {
        const QByteArray prefix = word + QByteArray::number(team) + ':';
        if (step.startsWith(prefix))
            return {team,
                    QString::fromUtf8(QByteArray::fromPercentEncoding(step.mid(prefix.size())))};
    }
    return {};
}
bool Timeline::isJudgment(const QByteArray& control) { return among(control::kJudges, control); }
bool Timeline::isUndoable(const QByteArray& step)
{
    return isJudgment(step) || among(control::kCountdownMoves, step);
}

void Timeline::add(const QByteArray& control)
{
    steps_.push_back(control);
    // The tails were cut from a list that has now gone another way, so they no longer fit its end.
    taken_.clear();
}

bool Timeline::canUndo() const { return std::any_of(steps_.begin(), steps_.end(), isUndoable); }

QByteArray Timeline::undo()
{
    const auto judgment = std::find_if(steps_.rbegin(), steps_.rend(), isUndoable);
    if (judgment == steps_.rend())
        return {};
    // A reverse iterator's base() is one past its element, hence the step back. From number3,
    // showAnswer, judgeTeam1, nextRound, the last two move to taken_ and the first two stay.
    const auto from = std::prev(judgment.base());
    const QByteArray control = *from;
    taken_.emplace_back(from, steps_.end());
    steps_.erase(from, steps_.end());
    return control;
}

QByteArray Timeline::redo()
{
    if (taken_.empty())
        return {};
    Steps back = std::move(taken_.back());
    taken_.pop_back();
    steps_.insert(steps_.end(), back.begin(), back.end());
    // Never empty: undo() stores a tail that begins with the event it took back.
    return back.front();
}

bool Timeline::finished() const
{
    // Only the last event counts, so an undo that takes totals away reopens the game.
    return !steps_.empty() && control::totals.is(steps_.back().constData());
}

Score Timeline::score() const
{
    return {count(control::judgeTeam1), count(control::judgeTeam2), count(control::judgeWrong)};
}

int Timeline::count(control::Name control) const
{
    return int(std::count_if(steps_.begin(), steps_.end(), [control](const QByteArray& step) {
        return control.is(step.constData());
    }));
}
