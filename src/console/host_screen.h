#pragma once

#include "console/host_actions.h"

#include <functional>
#include <memory>
#include <vector>

class Form1;
class HostConsole;
class QLabel;
class QShortcut;
class ScreenPlacement;

// The host console with its place on the screens: opened at start or with F12 in either
// window, it stays open to the end of the game once opened (closing it only hides it, and
// F12 brings it back).
class HostScreen {
  public:
    // `boardScreen` is the host's number for the projector screen, from 1, or 0 for the
    // default (the first screen that is not the primary one).
    HostScreen(Form1& board, int boardScreen, HostActions actions = {});
    ~HostScreen();
    HostScreen(const HostScreen&) = delete;
    HostScreen& operator=(const HostScreen&) = delete;

    // Shows the console and puts both windows on their screens.
    void open();
    // Reads the board again into the console, once it has been made: for changes the board
    // did not make through its own handlers (an undo or redo).
    void refresh();
    // The console's window, shown or not. It is made when first asked for, so that a board
    // started without it starts as fast.
    HostConsole& console();
    // What is installed on every window (keys) is handed the console's window as it is made,
    // or at once when it is there already.
    void whenConsoleMade(std::function<void(HostConsole&)> made);

  private:
    void tellPlacement(const QString& text);

    Form1& board_;
    int boardScreen_;
    HostActions actions_;
    std::unique_ptr<HostConsole> console_;
    std::unique_ptr<ScreenPlacement> placement_;
    QLabel* placementNotice_ = nullptr;                // the console's, made when first needed
    std::vector<std::unique_ptr<QShortcut>> openKeys_; // the keys that open it, gone with it
    std::vector<std::function<void(HostConsole&)>> whenMade_;
};
