#pragma once

#include <optional>

// Which screen the board and the console take when there are two or more: the board goes
// full screen on the projector, by default the first screen that is not the primary one, or
// the screen the host asked for (numbered from 1 in the system's order); the console goes on
// the primary screen, or on the first other one when the board took the primary. With one
// screen there is nothing to choose.
struct ScreenChoice {
    int board;   // index into the system's list of screens
    int console; // the same
};

// `requested` is the host's number for the board's screen, from 1, or 0 for the default; a
// number past the screens there are counts as the default.
std::optional<ScreenChoice> chooseScreens(int count, int primary, int requested);
