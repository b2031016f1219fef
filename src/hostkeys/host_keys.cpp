/*
 * Keeps the keys and their help texts in one constant table, so that bindings and help are drawn
 * from the same rows. keysThat gathers the keys bound to one action, helpKeysText prints the rows
 * meant for --help, and other code can walk the table itself from hostKeysBegin to hostKeysEnd.
 * The order of the rows is the order of both results.
 */
#include "hostkeys/host_keys.h"

#include <iterator>

namespace hostkeys {

namespace {

// Gives the last value of a table row a readable name; rows that leave it out get the false that
// HostKey sets by default.
constexpr bool kUndo = true;

// With Shift left out, Ctrl+Shift+Z is still a chord through its Ctrl, while Shift with a digit is
// not.
constexpr Qt::KeyboardModifiers kChords = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

// The Cyrillic letter Н, as Qt names the key a Russian layout gives it.
constexpr int kCyrillicEn = 0x041D;

// Packs the modifier and the key into one int, the form HostKey::keys holds. A bare Qt::Key in the
// table is the same form with no modifiers.
constexpr int ctrl(Qt::Key key) { return QKeyCombination(Qt::ControlModifier, key).toCombined(); }
constexpr int ctrlShift(Qt::Key key)
{
    return QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, key).toCombined();
}

// clang-format off
constexpr HostKey kHostKeys[] = {
//   does                   keys                                                           card keys               card text                       --help keys             --help text
    {Does::Digit,           {},                                                            "1 … 7",                "вопрос с этим номером",        "1 … 7",                "вопрос с этим номером (верхний ряд или цифровой блок)"},
    {Does::Digit,           {},                                                            "1, 2",                 "1 КОМАНДА, 2 КОМАНДА",         "1, 2",                 "после ответа: 1 КОМАНДА, 2 КОМАНДА"},
    {Does::Wrong,           {Qt::Key_Delete, Qt::Key_N, kCyrillicEn},                      "0, Delete, N, Н",      "НЕВЕРНО",                      "0, Delete, N, Н",      "после ответа: НЕВЕРНО"},
    {Does::Forward,         {Qt::Key_Return, Qt::Key_Enter, Qt::Key_PageDown, Qt::Key_Right}, "Enter, Page Down, →", "ОТВЕТ, СЛЕДУЮЩИЙ ТУР, ИТОГИ",  "Enter, Page Down, →",  "ОТВЕТ, СЛЕДУЮЩИЙ ТУР или ИТОГИ — что сейчас можно"},
    {Does::Undo,            {Qt::Key_PageUp, Qt::Key_Left, ctrl(Qt::Key_Z)},               "Page Up, ←, Ctrl+Z",   "отменить последнее решение",   "Page Up, ←, Ctrl+Z",   "отменить последнее решение по ответу", kUndo},
    {Does::Redo,            {ctrl(Qt::Key_Y), ctrlShift(Qt::Key_Z)},                       "Ctrl+Y, Ctrl+Shift+Z", "вернуть отменённое",           "Ctrl+Y, Ctrl+Shift+Z", "вернуть отменённое", kUndo},
    {Does::Help,            {Qt::Key_F1, Qt::Key_Question},                                "F1, ?",                "эта памятка; Esc — закрыть",   "F1, ?",                "памятка с клавишами поверх табло"},
    {Does::Focus,           {},                                                            "Tab, Пробел",          "выбрать кнопку, нажать её",    nullptr,                nullptr},
    {Does::Focus,           {},                                                            nullptr,                nullptr,                        "Tab",                  "переход между кнопками"},
    {Does::Focus,           {},                                                            nullptr,                nullptr,                        "Пробел",               "нажать кнопку с фокусом"},
    {Does::FullScreen,      {Qt::Key_F11},                                                 "F11, Esc",             "полный экран, выйти из него",  "F11",                  "полный экран и обратно"},
    {Does::LeaveFullScreen, {Qt::Key_Escape},                                              nullptr,                nullptr,                        "Escape",               "закрыть памятку или выйти из полного экрана"},
    {Does::OpenConsole,     {Qt::Key_F12},                                                 "F12",                  "пульт ведущего",               "F12",                  "открыть пульт ведущего"},
};
// clang-format on

// The width of the keys' column in --help.
constexpr int kHelpKeysWidth = 20;

} // namespace

// The two pointers bound a half-open range: the end is one past the last row and must not be read.
const HostKey* hostKeysBegin() { return std::begin(kHostKeys); }
const HostKey* hostKeysEnd() { return std::end(kHostKeys); }

// Several rows may share an action, and their keys are joined. Slots a row does not fill are 0 and
// are skipped, so Undo gives Page Up, Left and Ctrl+Z, while Digit and Focus give an empty list.
QList<int> keysThat(Does does)
{
    QList<int> keys;
    for (const HostKey* row = hostKeysBegin(); row != hostKeysEnd(); ++row)
        if (row->does == does)
            for (int key : row->keys)
                if (key)
                    keys.append(key);
    return keys;
}

// Takes the combined form, as keysThat returns it; a bare key code has no modifiers and so is no
// chord.
bool isChord(int key) { return QKeyCombination::fromCombined(key).keyboardModifiers() & kChords; }

// A row with null helpKeys is left out, so helpKeys and helpDoes must be set together.
QString helpKeysText()
{
    // The padding is counted on the decoded QString, in characters and not UTF-8 bytes, so
    // Cyrillic names line up with Latin ones. "Ctrl+Y, Ctrl+Shift+Z" fills all 20 places, and only
    // the added space parts it from its text; longer keys would push their text out of the column.
    QString text = QStringLiteral("Клавиши:\n");
    for (const HostKey* key = hostKeysBegin(); key != hostKeysEnd(); ++key)
        if (key->helpKeys)
            text += QStringLiteral("  ") +
                    QString::fromUtf8(key->helpKeys).leftJustified(kHelpKeysWidth) +
                    QLatin1Char(' ') + QString::fromUtf8(key->helpDoes) + QLatin1Char('\n');
    return text;
}

} // namespace hostkeys
