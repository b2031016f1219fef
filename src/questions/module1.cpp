/*
 * Moves a successfully read question file and the settings beside it into the module's globals,
 * and gives bounds-checked access to the text slots.
 */
#include "questions/module1.h"

namespace Модуль1 {

std::optional<LoadFailure> LoadQuestions()
{
    LoadOutcome outcome = readQuestionFile(questionFile);
    // Returns before the first assignment, so a failed read replaces neither bank nor settings.
    if (auto* failure = std::get_if<LoadFailure>(&outcome))
        return *failure;
    QuestionBank& bank = std::get<QuestionBank>(outcome);
    kol = bank.kol;
    Vopros = std::move(bank.Vopros);
    Otvet = std::move(bank.Otvet);
    pictures = std::move(bank.pictures);
    game_settings::Outcome found = game_settings::load(questionFile);
    settings = std::move(found.settings);
    settingsFindings = std::move(found.findings);
    return std::nullopt;
}

const StoredText& storedSlot(const TextTable& table, int index)
{
    // Static, since the caller gets a reference that must outlive this call.
    static const StoredText empty;
    return index >= 0 && index < kSlots ? table.stored(index) : empty;
}

QString slotText(const TextTable& table, int index) { return storedSlot(table, index).text(); }

} // namespace Модуль1
