#pragma once

#include "console/host_console.h"

#include <QPushButton>

class Form1;

// A host console beside a started board, shown, pressed with the mouse and read as the host
// would. Its buttons go by their twins on the board (control::judgeTeam1, control::showAnswer...),
// and by "undo" and "redo".
class ConsoleDriver {
  public:
    explicit ConsoleDriver(Form1& board, HostActions actions = {});

    HostConsole& console() { return console_; }
    QPushButton* button(control::Name twin) { return button(twin.spelling()); }
    QPushButton* button(const char* name);
    bool enabled(control::Name twin) { return button(twin)->isEnabled(); }
    bool enabled(const char* name) { return button(name)->isEnabled(); }
    // A mouse click on the button: a disabled one swallows it.
    void click(control::Name twin) { click(twin.spelling()); }
    void click(const char* name);
    // The text of a label or text box of the console, by its name ("round", "question"...).
    QString text(const char* name);

  private:
    HostConsole console_;
};
