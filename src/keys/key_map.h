#pragma once

#include "names/control_names.h"

#include <QString>
#include <Qt>

#include <functional>
#include <optional>

class QKeyEvent;

// Which control of the board a key stands for. A key is the click on that control, or
// nothing: the map names a button only while it is shown and enabled.
//
// Keys are recognised by the character the keyboard layout gives them and, where the layout
// is not a Latin one, by their place on the keyboard, so that with a Russian layout "1" is
// still 1 and the N key still means НЕВЕРНО.
namespace keys {

// A key as it was pressed.
struct KeyPress {
    int key = 0; // a Qt::Key, as the layout made it
    Qt::KeyboardModifiers modifiers;
    // The XKB keycode of the physical key (the place on the keyboard whatever the layout),
    // 0 when unknown.
    quint32 keycode = 0;
};

KeyPress keyPressOf(const QKeyEvent& event);

// What a key means on the board, before the board's state is asked.
enum class Meaning {
    Digit,   // 0 to 9: a number, or 1, 2 and 0 for the judges
    Wrong,   // Delete, N, Н: НЕВЕРНО
    Forward, // Enter, Page Down, Right: the one step forward on offer
    Back,    // Page Up, Left: undo
    Help,    // F1, ?: the help card
    Escape,  // closes the help card; otherwise it is the window's own key
};

struct BoardKey {
    Meaning meaning;
    int digit = -1; // for Meaning::Digit
};

// The meaning of a key, or none when the board has no use for it (Tab, Space, letters,
// anything held with Ctrl, Alt or Meta).
std::optional<BoardKey> recognise(const KeyPress& press);

// What the map needs to know of the board at the moment of the key.
struct BoardState {
    // A button is shown and enabled.
    std::function<bool(control::Name button)> usable;
    std::function<QString(control::Name button)> caption;
    bool helpOpen = false;
    // Digits are ignored for a moment after a judgment by key (see KeyRouter).
    bool digitsLocked = false;
};

enum class Action {
    Pass,       // not the board's key: it goes on to the focused button or the window
    Nothing,    // the board's key, which does nothing now
    Click,      // the click on `control`
    Undo,       // takes back the last judgment
    ToggleHelp, // opens the help card, or closes it
    CloseHelp,
};

struct Command {
    Action action = Action::Pass;
    std::optional<control::Name> control{}; // the button clicked, for Action::Click
};

Command commandFor(BoardKey key, const BoardState& state);
// recognise() and commandFor() together; Pass for a key that is not the board's.
Command commandFor(const KeyPress& press, const BoardState& state);

// The control is one of the three judge buttons.
bool isJudgment(std::optional<control::Name> control);

} // namespace keys
