#include "questions/module1.h"

namespace Модуль1 {

std::optional<LoadFailure> LoadQuestions()
{
    LoadOutcome outcome = readQuestionFile(kQuestionFileName);
    if (auto* failure = std::get_if<LoadFailure>(&outcome))
        return *failure;
    QuestionBank& bank = std::get<QuestionBank>(outcome);
    kol = bank.kol;
    Vopros = std::move(bank.Vopros);
    Otvet = std::move(bank.Otvet);
    return std::nullopt;
}

const QString& slotText(const std::array<QString, kSlots>& table, int index)
{
    static const QString empty;
    return index >= 0 && index < kSlots ? table[std::size_t(index)] : empty;
}

} // namespace Модуль1
