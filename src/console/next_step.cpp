/*
 * Picks the host's prompt by the first test that holds and stores nothing between calls. The order
 * matters: a running timer hides all later prompts, and a usable judge or next round is named
 * before a usable number.
 */
#include "console/next_step.h"

#include "board/controls.h"
#include "names/control_names.h"

namespace {

// Stops at the first usable name; an empty list gives false.
template <typename Names>
bool anyUsable(const BoardControls& controls, const Names& names)
{
    for (control::Name name : names)
        if (controls.usable(name))
            return true;
    return false;
}

} // namespace

QString nextStep(const BoardControls& controls)
{
    if (controls.timerRunning())
        return QStringLiteral("Идёт отсчёт. После гонга появится «ОТВЕТ».");
    if (controls.usable(control::showAnswer))
        return QStringLiteral("Нажмите «ОТВЕТ»: табло покажет ответ.");
    if (anyUsable(controls, control::kJudges))
        return QStringLiteral("Оцените ответ: «1 КОМАНДА», «2 КОМАНДА» или «НЕВЕРНО».");
    if (controls.usable(control::nextRound))
        return QStringLiteral("Тур сыгран. Нажмите «СЛЕДУЮЩИЙ ТУР».");
    if (controls.usable(control::totals))
        return QStringLiteral("Все вопросы оценены. Нажмите «ИТОГИ».");
    if (anyUsable(controls, control::kNumbers))
        return QStringLiteral("Выберите номер вопроса.");
    // Reached when the timer is stopped and none of the controls tested above is usable.
    return QStringLiteral("Итоги на табло. Игра окончена: «ВЫХОД» закрывает программу.");
}
