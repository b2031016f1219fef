#include "keys/key_help.h"

namespace keys {

QString helpTitle() { return QStringLiteral("Клавиши ведущего"); }

std::vector<HelpCard::Row> helpRows(bool withUndo)
{
    std::vector<HelpCard::Row> rows = {
        {QStringLiteral("1 … 7"), QStringLiteral("вопрос с этим номером")},
        {QStringLiteral("1, 2"), QStringLiteral("1 КОМАНДА, 2 КОМАНДА")},
        {QStringLiteral("0, Delete, N, Н"), QStringLiteral("НЕВЕРНО")},
        {QStringLiteral("Enter, Page Down, →"), QStringLiteral("ОТВЕТ, СЛЕДУЮЩИЙ ТУР, ИТОГИ")},
    };
    if (withUndo)
        rows.push_back(
            {QStringLiteral("Page Up, ←"), QStringLiteral("отменить последнее решение")});
    rows.push_back({QStringLiteral("Tab, Пробел"), QStringLiteral("выбрать кнопку, нажать её")});
    rows.push_back({QStringLiteral("F11, Esc"), QStringLiteral("полный экран, выйти из него")});
    rows.push_back({QStringLiteral("F1, ?"), QStringLiteral("эта памятка; Esc — закрыть")});
    return rows;
}

} // namespace keys
