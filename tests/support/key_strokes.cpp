#include "key_strokes.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMap>
#include <QWidget>

#include <array>

namespace {

constexpr Qt::KeyboardModifiers kNone = Qt::NoModifier;
constexpr Qt::KeyboardModifiers kKeypad = Qt::KeypadModifier;
constexpr Qt::KeyboardModifiers kShift = Qt::ShiftModifier;

// The keypad's digits 0 to 9: their keycodes, and Qt's key for each with Num Lock off.
constexpr std::array<quint32, 10> kKeypadCodes = {90, 87, 88, 89, 83, 84, 85, 79, 80, 81};
constexpr std::array<int, 10> kKeypadOff = {
    Qt::Key_Insert, Qt::Key_End,   Qt::Key_Down, Qt::Key_PageDown, Qt::Key_Left,
    Qt::Key_Clear,  Qt::Key_Right, Qt::Key_Home, Qt::Key_Up,       Qt::Key_PageUp};

QMap<QString, KeyStroke> namedKeys()
{
    // Keys that type nothing have an empty text. For the Russian letters Qt's key is the capital's
    // code point, while the keycode still names the physical key: "ru Т" and "N" both have 57, and
    // "ru ?" has 16, the code of the top row's 7.
    QMap<QString, KeyStroke> keys = {
        {"Return", {Qt::Key_Return, kNone, 36, "\r"}},
        {"keypad Enter", {Qt::Key_Enter, kKeypad, 104, "\r"}},
        {"Page Down", {Qt::Key_PageDown, kNone, 117, ""}},
        {"Page Up", {Qt::Key_PageUp, kNone, 112, ""}},
        {"Right", {Qt::Key_Right, kNone, 114, ""}},
        {"Left", {Qt::Key_Left, kNone, 113, ""}},
        {"Up", {Qt::Key_Up, kNone, 111, ""}},
        {"Delete", {Qt::Key_Delete, kNone, 119, ""}},
        {"F1", {Qt::Key_F1, kNone, 67, ""}},
        {"F11", {Qt::Key_F11, kNone, 95, ""}},
        {"Escape", {Qt::Key_Escape, kNone, 9, "\x1b"}},
        {"Tab", {Qt::Key_Tab, kNone, 23, "\t"}},
        {"Space", {Qt::Key_Space, kNone, 65, " "}},
        {"?", {Qt::Key_Question, kShift, 61, "?"}},
        {"N", {Qt::Key_N, kNone, 57, "n"}},
        {"A", {Qt::Key_A, kNone, 38, "a"}},
        {"ru Н", {0x041D, kNone, 29, QStringLiteral("н")}},
        {"ru Т", {0x0422, kNone, 57, QStringLiteral("т")}},
        {"ru ?", {Qt::Key_Question, kShift, 16, "?"}},
    };
    for (int digit = 0; digit <= 9; ++digit) {
        const QString text = QString::number(digit);
        // Keycodes follow the row from left to right, where 0 comes after 9: digit 3 gives 9 + 3 =
        // 12, 9 gives 18 and 0 gives 19.
        const quint32 topRow = digit == 0 ? 19 : quint32(9 + digit);
        keys.insert(text, {Qt::Key_0 + digit, kNone, topRow, text});
        // Num Lock changes the key and the text but not the keycode: "keypad 7" is Key_7 with 79
        // and "7", "keypad 7 off" is Key_Home with 79 and no text.
        keys.insert("keypad " + text, {Qt::Key_0 + digit, kKeypad, kKeypadCodes[digit], text});
        keys.insert("keypad " + text + " off",
                    {kKeypadOff[digit], kKeypad, kKeypadCodes[digit], ""});
    }
    return keys;
}

} // namespace

void sendKeyEvent(QWidget* window, QEvent::Type type, const KeyStroke& stroke, bool autoRepeat,
                  quint64 timestamp)
{
    QWidget* focus = QApplication::focusWidget();
    QWidget* target = focus && focus->window() == window ? focus : window;
    QKeyEvent event(type, stroke.key, stroke.modifiers, stroke.keycode, 0, 0, stroke.text,
                    autoRepeat);
    event.setTimestamp(timestamp);
    QApplication::sendEvent(target, &event);
}

void pressKey(QWidget* window, const KeyStroke& stroke, int repeats)
{
    sendKeyEvent(window, QEvent::KeyPress, stroke, false);
    for (int n = 0; n < repeats; ++n)
        sendKeyEvent(window, QEvent::KeyPress, stroke, true);
    sendKeyEvent(window, QEvent::KeyRelease, stroke, false);
}

KeyStroke keyNamed(const QString& name)
{
    static const QMap<QString, KeyStroke> keys = namedKeys();
    const auto found = keys.find(name);
    if (found == keys.end())
        qFatal("no key named %s in the tests' keyboard", qPrintable(name));
    return *found;
}
