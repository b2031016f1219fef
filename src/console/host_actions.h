#pragma once

#include <QString>

#include <functional>

// The captions of the console's undo and redo buttons, and of its moves on a countdown (the
// pause's reads ДАЛЬШЕ while the countdown stands).
inline constexpr char kUndoCaption[] = "ОТМЕНИТЬ";
inline constexpr char kRedoCaption[] = "ВЕРНУТЬ";
inline constexpr char kPauseCaption[] = "ПАУЗА";
inline constexpr char kGoOnCaption[] = "ДАЛЬШЕ";
inline constexpr char kMoreTimeCaption[] = "+10 с";

// What the console's undo, redo and countdown buttons do, handed in by whoever keeps the game's
// history. A button whose action is not given stays disabled; one whose "can" test is not given is
// enabled whenever its action is.
struct HostActions {
    std::function<void()> undo;
    std::function<void()> redo;
    std::function<bool()> canUndo;
    std::function<bool()> canRedo;
    // Why the game's journal is no longer written, empty while it is; the console says so.
    std::function<QString()> journalFault;
    // The host's moves on a countdown: pause and run on, ten seconds more. Each button is
    // enabled while a countdown is on and its action is given.
    std::function<void()> pauseCountdown;
    std::function<void()> addCountdownTime;
    // A team's name typed on the console (team 1 or 2); the fields are open until the first
    // question while it is given.
    std::function<void(int, const QString&)> nameTeam;
};
