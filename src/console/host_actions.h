#pragma once

#include <QString>

#include <functional>

// The captions of the console's undo and redo buttons.
inline constexpr char kUndoCaption[] = "ОТМЕНИТЬ";
inline constexpr char kRedoCaption[] = "ВЕРНУТЬ";

// What the console's undo and redo buttons do, handed in by whoever keeps the game's history.
// A button whose action is not given stays disabled; one whose "can" test is not given is
// enabled whenever its action is.
struct HostActions {
    std::function<void()> undo;
    std::function<void()> redo;
    std::function<bool()> canUndo;
    std::function<bool()> canRedo;
    // Why the game's journal is no longer written, empty while it is; the console says so.
    std::function<QString()> journalFault;
};
