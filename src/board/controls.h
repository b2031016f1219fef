#pragma once

#include "names/control_names.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class BoardCanvas;
class BoardWindow;
class StoredText;
class QLabel;
class QObject;
class QPushButton;
class QTimer;
class QWidget;

// The few services the game asks of the window toolkit, and nothing more: captions,
// showing and hiding, enabling and disabling, the one timer, showing the window and ending
// the program. The game's handlers reach the board only through these.

class CommandButton {
  public:
    CommandButton() = default;
    explicit CommandButton(QPushButton* widget) : widget_(widget) {}
    QString caption() const;
    void setCaption(const QString& caption);
    // A hidden button is not drawn and delivers no click.
    void setVisible(bool visible);
    // A disabled button is drawn greyed and delivers no click.
    void setEnabled(bool enabled);

  private:
    QPushButton* widget_ = nullptr;
};

// The caption is the text as the game set it and reads it back. The label shows it, and
// hands it to a screen reader, with its control characters as visible symbols
// (control_pictures.h).
class Label {
  public:
    Label() = default;
    Label(QLabel* widget, BoardCanvas* canvas) : widget_(widget), canvas_(canvas) {}
    QString caption() const;
    void setCaption(const QString& text);
    // A text of the question bank. A long one reaches the question and answer strips in two
    // steps: what the strip can show is drawn within the frame, and the whole text is the
    // label's before the event is over.
    void setCaption(const StoredText& text);

  private:
    QLabel* widget_ = nullptr;
    BoardCanvas* canvas_ = nullptr;
};

// The one command on the menu bar; it only delivers its click.
class MenuCommand {
  public:
    MenuCommand() = default;
};

class Timer {
  public:
    explicit Timer(QTimer* timer = nullptr) : timer_(timer) {}
    // The first tick comes one interval after enabling; after disabling none arrives.
    void setEnabled(bool enabled);

  private:
    QTimer* timer_ = nullptr;
};

// A control array whose only element is element 0.
template <typename Control>
class ControlArray {
  public:
    ControlArray() = default;
    // Made from its one element.
    ControlArray(Control element) : element0_(element) {}
    Control& operator[](int index);

  private:
    Control element0_;
};

void failOnMissingElement(int index);

template <typename Control>
Control& ControlArray<Control>::operator[](int index)
{
    if (index != 0)
        failOnMissingElement(index);
    return element0_;
}

// The board window with its controls, events and timer, as the game sees it.
class BoardControls {
  public:
    BoardControls();
    ~BoardControls();
    BoardControls(const BoardControls&) = delete;
    BoardControls& operator=(const BoardControls&) = delete;

    // The control of that name in the layout, its events delivered to `handler`. A name the
    // layout lacks ends the program as the board is built.
    CommandButton button(control::Name name, std::function<void()> onClick);
    Label label(control::Name name) const;
    Timer timer(control::Name name, std::function<void()> onTick);
    MenuCommand menuCommand(control::Name name, std::function<void()> onClick);

    // What the inputs and views beyond the board (keys, a console, the game journal) see and
    // do. They never reach the game but through these: a click here is the host's click.
    //
    // A button's state: shown (not hidden; the window itself may not be shown yet) and
    // enabled.
    bool isShown(control::Name name) const;
    bool isEnabled(control::Name name) const;
    // A button the host can press now: shown and enabled.
    bool usable(control::Name name) const { return isShown(name) && isEnabled(name); }
    // The text of a button or label, a label's as the game set it (Label::caption()).
    QString caption(control::Name name) const;
    bool timerRunning() const;
    // Clicks the button as the mouse would, so only while it is shown and enabled; true when
    // the click was delivered.
    bool click(control::Name name);
    // Chooses the exit command on the menu bar, as the host would; it is always there.
    void triggerExit();
    // Called after every event's handler has run, with the control it came from: a button's
    // click, the exit command's, the countdown's tick. Every change of the board happens in
    // such a handler.
    void onHandled(std::function<void(control::Name control)> observer);

    // While one is kept, no observer hears of an event: a game rebuilt from its journal goes
    // through the handlers unheard, and whoever rebuilt it tells of the new board once.
    class Silence {
      public:
        explicit Silence(BoardControls& controls) : controls_(controls) { ++controls_.silences_; }
        ~Silence() { --controls_.silences_; }
        Silence(const Silence&) = delete;
        Silence& operator=(const Silence&) = delete;

      private:
        BoardControls& controls_;
    };

    // Every control back to the layout's caption, shown and enabled state, and the timer
    // stopped: the board as it stands before any handler has run. The window itself, its
    // size and full screen, stays as it is.
    void reset();

    // Shows the window modeless, at its designed place; returns at once.
    void showWindow();
    // Readies the window as showWindow does, at its designed place with the first number's
    // button in focus, but leaves it unshown: for a window shown where the screens put it.
    void prepareWindow();
    // Ends the program at once; no further event is handled.
    void endProgram();

    BoardWindow* window() const { return window_.get(); }

  private:
    void deliver(QObject* sender, control::Name name, std::function<void()> handler);
    void handled(control::Name name);

    std::unique_ptr<BoardWindow> window_;
    QTimer* timer_;
    std::vector<std::function<void(control::Name)>> observers_;
    int silences_ = 0;
};
