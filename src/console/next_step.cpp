#include "console/next_step.h"

#include "board/board_buttons.h"

namespace {

template <typename Names>
bool anyUsable(const BoardControls& controls, const Names& names)
{
    for (const char* name : names)
        if (board_buttons::usable(controls, name))
            return true;
    return false;
}

} // namespace

QString nextStep(const BoardControls& controls)
{
    using namespace board_buttons;
    if (controls.timerRunning())
        return QStringLiteral("Идёт отсчёт. После гонга появится «ОТВЕТ».");
    if (usable(controls, kAnswer))
        return QStringLiteral("Нажмите «ОТВЕТ»: табло покажет ответ.");
    if (anyUsable(controls, kJudges))
        return QStringLiteral("Оцените ответ: «1 КОМАНДА», «2 КОМАНДА» или «НЕВЕРНО».");
    if (usable(controls, kNextRound))
        return QStringLiteral("Тур сыгран. Нажмите «СЛЕДУЮЩИЙ ТУР».");
    if (usable(controls, kTotals))
        return QStringLiteral("Все вопросы оценены. Нажмите «ИТОГИ».");
    if (anyUsable(controls, kNumbers))
        return QStringLiteral("Выберите номер вопроса.");
    return QStringLiteral("Итоги на табло. Игра окончена: «ВЫХОД» закрывает программу.");
}
