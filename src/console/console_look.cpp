/*
 * Holds the host console's style sheet and sets it on the widget it is given, from which it
 * reaches the child widgets too. The rules find their targets by object name, widget class, state
 * and the property "number", so renaming an object or dropping that property loses its styling
 * without any error.
 */
#include "console/console_look.h"

#include <QWidget>

namespace {

// Sizes in pixels at 96 dpi; the fonts are the board's (Arial stands for Liberation Sans).
const char* const kStyle = R"(
#HostConsole { background: #000000; }
#HostConsole QLabel { color: #ffffff; font-family: Arial; font-size: 26px; font-weight: bold; }
#HostConsole QLabel#questionHeading, #HostConsole QLabel#answerHeading {
    color: #d0d0d0; font-size: 22px; }
#HostConsole QLabel#nextStep { color: #ffff00; font-size: 28px; }
#HostConsole QPlainTextEdit {
    background: #000000; color: #ffffff; font-family: Arial; font-size: 30px;
    font-weight: bold; border: 2px solid #a0a0a0; }
#HostConsole QPlainTextEdit#answer { color: #80ff80; }
#HostConsole QPushButton {
    background: #0b3d91; color: #ffffff; font-family: Arial; font-size: 24px;
    font-weight: bold; border: 3px solid #ffffff; border-radius: 6px;
    padding: 8px 12px; min-height: 44px; }
#HostConsole QPushButton[number="true"] { font-size: 36px; min-width: 64px; }
#HostConsole QPushButton#EXIT { background: #a00000; }
#HostConsole QPushButton:focus { border-color: #ffff00; }
#HostConsole QPushButton:pressed { background: #ffffff; color: #000000; }
#HostConsole QPushButton:disabled {
    background: #1c1c1c; color: #8c8c8c; border: 3px solid #3c3c3c; }
#HostConsole QScrollBar:vertical { width: 24px; }
)";

} // namespace

// Every rule begins with #HostConsole, so the console must bear that object name for any of them
// to match.
void applyConsoleLook(QWidget& console) { console.setStyleSheet(QString::fromUtf8(kStyle)); }
