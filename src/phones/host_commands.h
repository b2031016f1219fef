#pragma once

#include "names/control_names.h"

#include <QByteArray>

// What the host's phone can do: every button of the console but ВЫХОД, each by the word the
// phone sends. A board control's word is its name on the board.
namespace host_commands {

enum class Action { Click, Undo, Redo, Pause, MoreTime };

struct Command {
    Action action;
    control::Name control; // for a click; for the countdown's moves, the console's name
    const char* word;      // as the phone sends it
};

inline constexpr char kUndoWord[] = "undo";
inline constexpr char kRedoWord[] = "redo";

// In the order the phone shows them: the numbers, ОТВЕТ and the judges, the rounds, the
// countdown's pause and ten seconds more, then undo and redo.
const Command* all(int* count);
const Command* find(const QByteArray& word);

} // namespace host_commands
