#pragma once

#include "board/controls.h"

#include <array>

// The board's buttons that the views and inputs beyond the board (the host console, the keys)
// read and stand in for, by their layout names.
namespace board_buttons {

// The number buttons in the order of their captions, 1 to 7.
inline constexpr std::array<const char*, 7> kNumbers = {
    "Command1", "Command2", "Command3", "Command4", "Command5", "Command6", "Command11"};
inline constexpr const char* kAnswer = "Vyvod";
// 1 КОМАНДА, 2 КОМАНДА, НЕВЕРНО.
inline constexpr std::array<const char*, 3> kJudges = {"Command7", "Command8", "Command12"};
inline constexpr const char* kNextRound = "Command9";
inline constexpr const char* kTotals = "Command10";

// A button the host can press on the board now: shown and enabled.
inline bool usable(const BoardControls& controls, const char* name)
{
    return controls.isShown(name) && controls.isEnabled(name);
}

} // namespace board_buttons
