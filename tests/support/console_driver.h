#pragma once

#include "console/host_console.h"

#include <QPushButton>

class Form1;

// A host console beside a started board, shown, pressed with the mouse and read as the host
// would. Its buttons go by the names of their twins on the board ("Command7", "Vyvod"...),
// and by "undo", "redo" and "EXIT".
class ConsoleDriver {
  public:
    explicit ConsoleDriver(Form1& board, HostActions actions = {});

    HostConsole& console() { return console_; }
    QPushButton* button(const char* name);
    bool enabled(const char* name) { return button(name)->isEnabled(); }
    // A mouse click on the button: a disabled one swallows it.
    void click(const char* name);
    // The text of a label or text box of the console, by its name ("round", "question"...).
    QString text(const char* name);

  private:
    HostConsole console_;
};
