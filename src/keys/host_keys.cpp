/*
 * Holds one table of the host's keys, walked as a pointer range by the help card and by the --help
 * text built here. A null pair of columns marks a row that reader must skip, so each tests its own
 * keys column before converting the text.
 */
#include "keys/host_keys.h"

#include <iterator>

namespace keys {

namespace {

// Names the last field of a row; rows that leave it out get the struct's default, false.
constexpr bool kUndo = true;

// clang-format off
constexpr HostKey kHostKeys[] = {
//   card keys               card text                       --help keys             --help text
    {"1 … 7",                "вопрос с этим номером",        "1 … 7",                "вопрос с этим номером (верхний ряд или цифровой блок)"},
    {"1, 2",                 "1 КОМАНДА, 2 КОМАНДА",         "1, 2",                 "после ответа: 1 КОМАНДА, 2 КОМАНДА"},
    {"0, Delete, N, Н",      "НЕВЕРНО",                      "0, Delete, N, Н",      "после ответа: НЕВЕРНО"},
    {"Enter, Page Down, →",  "ОТВЕТ, СЛЕДУЮЩИЙ ТУР, ИТОГИ",  "Enter, Page Down, →",  "ОТВЕТ, СЛЕДУЮЩИЙ ТУР или ИТОГИ — что сейчас можно"},
    {"Page Up, ←, Ctrl+Z",   "отменить последнее решение",   "Page Up, ←, Ctrl+Z",   "отменить последнее решение по ответу", kUndo},
    {"Ctrl+Y, Ctrl+Shift+Z", "вернуть отменённое",           "Ctrl+Y, Ctrl+Shift+Z", "вернуть отменённое", kUndo},
    {"F1, ?",                "эта памятка; Esc — закрыть",   "F1, ?",                "памятка с клавишами поверх табло"},
    {"Tab, Пробел",          "выбрать кнопку, нажать её",    nullptr,                nullptr},
    {nullptr,                nullptr,                        "Tab",                  "переход между кнопками"},
    {nullptr,                nullptr,                        "Пробел",               "нажать кнопку с фокусом"},
    {"F11, Esc",             "полный экран, выйти из него",  "F11",                  "полный экран и обратно"},
    {nullptr,                nullptr,                        "Escape",               "закрыть памятку или выйти из полного экрана"},
    {"F12",                  "пульт ведущего",               "F12",                  "открыть пульт ведущего"},
};
// clang-format on

// The width of the keys' column in --help.
constexpr int kHelpKeysWidth = 20;

} // namespace

const HostKey* hostKeysBegin() { return std::begin(kHostKeys); }
// One past the last row: compare with it, never read it.
const HostKey* hostKeysEnd() { return std::end(kHostKeys); }

QString helpKeysText()
{
    QString text = QStringLiteral("Клавиши:\n");
    // The text is decoded before padding so that the width counts characters, not UTF-8 bytes:
    // Пробел gets 14 spaces, not 8. The longest keys, Ctrl+Y, Ctrl+Shift+Z, fill all 20, and the
    // separate space still keeps them off their description; longer ones would not be cut but
    // would push their text out of line.
    for (const HostKey* key = hostKeysBegin(); key != hostKeysEnd(); ++key)
        if (key->helpKeys)
            text += QStringLiteral("  ") +
                    QString::fromUtf8(key->helpKeys).leftJustified(kHelpKeysWidth) +
                    QLatin1Char(' ') + QString::fromUtf8(key->helpDoes) + QLatin1Char('\n');
    return text;
}

} // namespace keys
