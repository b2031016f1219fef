#include "keys/key_map.h"

#include "hostkeys/host_keys.h"

#include <QKeyEvent>

#include <array>
#include <initializer_list>
#include <utility>

namespace keys {

namespace {

// XKB keycodes (the Linux input codes plus 8), the same whatever the layout.
constexpr quint32 kKeycodeN = 57;
constexpr quint32 kKeycodeTopRow1 = 10; // 1 to 9, then 0 at 19
constexpr quint32 kKeycodeTopRow0 = 19;
// The keypad's digits, whether Num Lock gives digits or arrows.
constexpr std::array<std::pair<quint32, int>, 10> kKeypadDigits = {
    {{79, 7}, {80, 8}, {81, 9}, {83, 4}, {84, 5}, {85, 6}, {87, 1}, {88, 2}, {89, 3}, {90, 0}}};

// At most one of them is on offer at a time; the first that is, is the step.
constexpr control::Name kForward[] = {control::showAnswer, control::nextRound, control::totals};

std::optional<int> keypadDigit(quint32 keycode)
{
    for (const auto& [code, digit] : kKeypadDigits)
        if (code == keycode)
            return digit;
    return std::nullopt;
}

std::optional<int> topRowDigit(quint32 keycode)
{
    if (keycode < kKeycodeTopRow1 || keycode > kKeycodeTopRow0)
        return std::nullopt;
    return int((keycode - kKeycodeTopRow1 + 1) % 10);
}

bool isLatinLetter(int key) { return key >= Qt::Key_A && key <= Qt::Key_Z; }

// What the router makes of a row's keys; the rows it does not serve are a window's.
std::optional<Meaning> meaningOf(hostkeys::Does does)
{
    switch (does) {
    case hostkeys::Does::Wrong: return Meaning::Wrong;
    case hostkeys::Does::Forward: return Meaning::Forward;
    case hostkeys::Does::Undo: return Meaning::Back;
    case hostkeys::Does::Help: return Meaning::Help;
    // The keys that leave full screen close the help card first.
    case hostkeys::Does::LeaveFullScreen: return Meaning::Escape;
    default: return std::nullopt;
    }
}

// The key as the table of the host's keys names it, held with no chord.
std::optional<Meaning> namedKey(int key)
{
    for (const hostkeys::HostKey* row = hostkeys::hostKeysBegin(); row != hostkeys::hostKeysEnd();
         ++row)
        for (int listed : row->keys)
            if (listed && listed == key && !hostkeys::isChord(listed))
                return meaningOf(row->does);
    return std::nullopt;
}

// A layout that is not Latin at this key: the key's place says what it is.
std::optional<BoardKey> byPlace(const KeyPress& press)
{
    if (isLatinLetter(press.key))
        return std::nullopt;
    if (press.keycode == kKeycodeN)
        return BoardKey{Meaning::Wrong};
    if (press.modifiers & Qt::ShiftModifier)
        return std::nullopt;
    if (const std::optional<int> digit = topRowDigit(press.keycode))
        return BoardKey{Meaning::Digit, *digit};
    return std::nullopt;
}

Command click(control::Name button) { return {Action::Click, button}; }

Command clickIfUsable(const BoardState& state, control::Name button)
{
    return state.usable(button) ? click(button) : Command{Action::Nothing};
}

Command digitCommand(int digit, const BoardState& state)
{
    if (state.digitsLocked)
        return {Action::Nothing};
    // The judges come first; while they are enabled no number is.
    const std::optional<control::Name> judge = digit == 1   ? control::judgeTeam1
                                               : digit == 2 ? control::judgeTeam2
                                               : digit == 0 ? std::optional(control::judgeWrong)
                                                            : std::nullopt;
    if (judge && state.usable(*judge))
        return click(*judge);
    const QString caption = QString::number(digit);
    for (control::Name number : control::kNumbers)
        if (state.caption(number) == caption)
            return clickIfUsable(state, number);
    return {Action::Nothing};
}

Command forwardCommand(const BoardState& state)
{
    for (control::Name step : kForward)
        if (state.usable(step))
            return click(step);
    return {Action::Nothing};
}

} // namespace

KeyPress keyPressOf(const QKeyEvent& event)
{
    KeyPress press;
    press.key = event.key();
    press.modifiers = event.modifiers();
#ifdef Q_OS_LINUX
    // On Linux (X11 and Wayland) Qt hands on the XKB keycode as the native scan code.
    press.keycode = event.nativeScanCode();
#endif
    return press;
}

std::optional<BoardKey> recognise(const KeyPress& press)
{
    if (hostkeys::isChord(press.modifiers.toInt()))
        return std::nullopt;
    if (const std::optional<int> digit = keypadDigit(press.keycode))
        return BoardKey{Meaning::Digit, *digit};
    if (press.key >= Qt::Key_0 && press.key <= Qt::Key_9)
        return BoardKey{Meaning::Digit, press.key - Qt::Key_0};
    if (const std::optional<Meaning> meaning = namedKey(press.key))
        return BoardKey{*meaning};
    return byPlace(press);
}

Command commandFor(BoardKey key, const BoardState& state)
{
    if (state.helpOpen) {
        // The card lies over the board: only the keys that close it do anything.
        switch (key.meaning) {
        case Meaning::Help: return {Action::ToggleHelp};
        case Meaning::Escape: return {Action::CloseHelp};
        default: return {Action::Nothing};
        }
    }
    switch (key.meaning) {
    case Meaning::Digit: return digitCommand(key.digit, state);
    case Meaning::Wrong: return clickIfUsable(state, control::judgeWrong);
    case Meaning::Forward: return forwardCommand(state);
    case Meaning::Back: return {Action::Undo};
    case Meaning::Help: return {Action::ToggleHelp};
    case Meaning::Escape: return {Action::Pass}; // the window's: it leaves full screen
    }
    return {Action::Pass};
}

Command commandFor(const KeyPress& press, const BoardState& state)
{
    const std::optional<BoardKey> key = recognise(press);
    return key ? commandFor(*key, state) : Command{Action::Pass};
}

bool isJudgment(std::optional<control::Name> control)
{
    for (control::Name judge : control::kJudges)
        if (control == judge)
            return true;
    return false;
}

} // namespace keys
