#pragma once

#include <QEvent>
#include <QString>
#include <Qt>

class QWidget;

// A key as a keyboard and its layout deliver it: Qt's key and modifiers, the XKB keycode of
// the physical key (as X11 and Wayland give it in the native scan code) and the text.
struct KeyStroke {
    int key;
    Qt::KeyboardModifiers modifiers;
    quint32 keycode;
    QString text;
};

// One key event in the window: to the widget in focus there, or to the window itself when no
// widget has the focus, as Qt delivers a key from the keyboard. `timestamp` is the
// platform's time of the key in milliseconds; 0 for none, as for a key a program makes.
void sendKeyEvent(QWidget* window, QEvent::Type type, const KeyStroke& stroke, bool autoRepeat,
                  quint64 timestamp = 0);

// Presses and releases the key in the window. A held key sends `repeats` auto-repeated
// presses between its press and its release.
void pressKey(QWidget* window, const KeyStroke& stroke, int repeats = 0);

// A key of a standard PC keyboard by name, with the XKB keycode it has there:
//   "0" to "9" on the top row; "keypad 0" to "keypad 9" with Num Lock on, and
//   "keypad 0 off" to "keypad 9 off" with it off (the keypad's arrows and Page keys);
//   "Return", "keypad Enter", "Page Down", "Page Up", "Right", "Left", "Up", "Delete",
//   "F1", "F11", "Escape", "Tab", "Space", "?" (Shift and /), and the letters "N" and "A";
//   under a Russian layout "ru Н" (the Y key), "ru Т" (the N key) and "ru ?" (Shift and 7).
// A name the table lacks ends the test.
KeyStroke keyNamed(const QString& name);
