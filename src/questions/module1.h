#pragma once

#include "questions/game_settings.h"
#include "questions/question_file.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// The start-up module's data: the question bank. Start-up fills it before any window exists;
// after that the game only reads it.
namespace Модуль1 {

inline std::int16_t kol = 0;  // pairs loaded, 0 to 100
inline TextTable Vopros;      // question n in slot n, from 1
inline TextTable Otvet;       // the answer to question n in slot n
inline PictureNames pictures; // the pictures lines name, by slot
// The host's settings of the game, from the file beside the question file (game_settings.h),
// and what was wrong in that file. None there is the board's own game.
inline game_settings::Settings settings;
inline std::vector<game_settings::Finding> settingsFindings;

inline const QString kQuestionFileName = QStringLiteral("tur");
// The file start-up reads: "tur" in the working directory unless the command line names
// another. Pictures are looked for in its folder.
inline QString questionFile = kQuestionFileName;

// Fills the bank from `questionFile`, and the settings from the file beside it; on failure the bank
// is left empty and the reason is returned.
std::optional<LoadFailure> LoadQuestions();

// A slot of Vopros or Otvet. Round 15 of a 99- or 100-question game offers numbers that
// point past the last slot; those read as the empty text, like any slot the file did not fill.
const StoredText& storedSlot(const TextTable& table, int index);
// The same slot's text, decoded now.
QString slotText(const TextTable& table, int index);

} // namespace Модуль1
