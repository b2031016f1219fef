#pragma once

#include "board/help_card.h"
#include "keys/held_keys.h"
#include "keys/key_map.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>
#include <vector>

class BoardControls;
class QKeyEvent;
class QWidget;

// Turns the host's keys into the clicks they stand for, in every window it serves: the
// board, and any other window of the host's. A key goes through BoardControls::click, the
// same handler as the mouse, and only while its control is shown and enabled. Keys the
// board has no use for (Tab, Space, F11, Ctrl+Z, ...) pass on untouched; the board's own
// keys never reach the focused button, so Enter is never also that button's click.
//
// - A held key counts once: its repeats do nothing, however late they come (HeldKeys). On
//   X11 the server is asked to send repeats as presses alone, never as a release and a
//   press that a busy board could read as a new press.
// - After a judgment by key, digits are ignored for kDigitLockMs, so that the digit pressed
//   twice does not also open a question. The time is the keyboard's, from the time stamps
//   the platform gives the keys, so that a board too busy to read its keys at once counts
//   the pause the host made, not the one it read.
// - F1 and ? open the help card on the board; F1, ?, Escape or a click close it. While it is
//   open the other keys of the board do nothing, and Escape does not leave full screen.
class KeyRouter : public QObject {
    Q_OBJECT
  public:
    static constexpr qint64 kDigitLockMs = 700;
    // Milliseconds on a clock that never goes back, for keys with no time stamp.
    using Clock = std::function<qint64()>;

    explicit KeyRouter(BoardControls& controls, QObject* parent = nullptr);
    ~KeyRouter() override;

    // Serves the keys typed in this window from now on.
    void install(QWidget* window);
    // What Page Up and Left do; with none set they do nothing.
    void setUndo(std::function<void()> undo);
    void setClock(Clock clock);

    HelpCard& helpCard() const { return *card_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool serves(QObject* receiver) const;
    keys::BoardState state(qint64 now) const;
    // When the key was pressed, in milliseconds.
    qint64 pressedAt(const QKeyEvent& key) const;
    void run(const keys::Command& command, qint64 now);
    // Follows a key going up, or a window losing the keyboard.
    void follow(QEvent* event);

    BoardControls& controls_;
    QPointer<HelpCard> card_; // lives on the board's canvas
    std::vector<QPointer<QWidget>> windows_;
    std::function<void()> undo_;
    HeldKeys held_;
    QElapsedTimer started_;
    Clock clock_;
    std::optional<qint64> judgedAt_; // the last judgment by key
};
