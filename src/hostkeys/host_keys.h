#pragma once

#include <QList>
#include <QString>
#include <Qt>

// Every key of the host's, once: what it does, and what the help card and --help say of it.
// Every binding of a key is made from this table: the key router's keys of the board, and
// the window shortcuts of the board, the session and the console.
//
// A row names its keys and what they do twice, short for the card over the board and long
// for --help; a row with no card text is only in --help, one with no --help text only on the
// card.
namespace hostkeys {

// What the keys of a row do.
enum class Does {
    Digit,           // 0 to 9, as the key router reads them: a number, or 1, 2 and 0 the judges
    Wrong,           // НЕВЕРНО
    Forward,         // the one step forward on offer
    Undo,            // takes back the last judgment
    Redo,            // puts it back
    Help,            // the help card
    Focus,           // Tab and Space: Qt's own, to the focused button
    FullScreen,      // full screen and back
    LeaveFullScreen, // leaves full screen; the key router closes the help card with it first
    OpenConsole,     // the host's console
};

constexpr int kMaxKeys = 4;

struct HostKey {
    Does does;
    // The keys as Qt key combinations (a Qt::Key and the modifiers held with it), 0 past the
    // last. The digits are the key router's by their character or place on the keyboard, and
    // Tab and Space are Qt's own: their rows list no keys.
    int keys[kMaxKeys];
    const char* cardKeys;
    const char* cardDoes;
    const char* helpKeys;
    const char* helpDoes;
    bool undo = false; // on the card only while undo is on offer
};

// The rows in the order both show them.
const HostKey* hostKeysBegin();
const HostKey* hostKeysEnd();

// The keys of the rows that do `does`, in the table's order.
QList<int> keysThat(Does does);

// A key held with Ctrl, Alt or Meta: a command of the window's, never the board's own key.
// Shift is no chord: some layouts give digits or "?" only with Shift.
bool isChord(int key);

// The block of --help that lists the keys, each line "  KEYS  WHAT", the keys in a column.
QString helpKeysText();

} // namespace hostkeys
