#pragma once

#include <QSet>

class QKeyEvent;

// The keys held down, as the platform reports them, to tell a new press from a held key's
// repeats whatever the timing: a press of a key already down is a repeat, and so is any
// press or release the platform marks as one.
//
// X11 with detectable auto-repeat sends a held key's repeats as presses with no release
// between them; Qt marks none of them. Without it, X11 and Wayland send each repeat as a
// release and a press that Qt marks as auto-repeated. Both count once here, however late
// the repeats reach the board.
class HeldKeys {
  public:
    // The press is the key's first since it was let go.
    bool isNewPress(const QKeyEvent& press);
    void release(const QKeyEvent& release);
    // Forgets every key: their releases may go to another program's window.
    void clear() { down_.clear(); }

  private:
    QSet<quint64> down_; // the physical keys down, or Qt's keys where the platform names none
};
