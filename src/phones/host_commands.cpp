/*
 * Holds one fixed table that pairs each word with an action and a control, which all() hands out
 * whole and find() searches by exact word, null when none matches.
 */
#include "phones/host_commands.h"

#include <iterator>

namespace host_commands {

namespace {

constexpr Command click(control::Name name) { return {Action::Click, name, name.spelling()}; }

// A Name has no default, so undo and redo carry totals as well; the action must be looked at
// before the control.
constexpr Command kCommands[] = {
    click(control::number1),
    click(control::number2),
    click(control::number3),
    click(control::number4),
    click(control::number5),
    click(control::number6),
    click(control::number7),
    click(control::showAnswer),
    click(control::judgeTeam1),
    click(control::judgeTeam2),
    click(control::judgeWrong),
    click(control::nextRound),
    click(control::totals),
    {Action::Pause, control::countdownPause, control::countdownPause.spelling()},
    {Action::MoreTime, control::countdownMore, control::countdownMore.spelling()},
    {Action::Undo, control::totals, kUndoWord},
    {Action::Redo, control::totals, kRedoWord},
};

} // namespace

const Command* all(int* count)
{
    *count = int(std::size(kCommands));
    return kCommands;
}

const Command* find(const QByteArray& word)
{
    for (const Command& command : kCommands)
        if (word == command.word)
            return &command;
    return nullptr;
}

} // namespace host_commands
