#pragma once

#include "question_file.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

// The start-up module: it owns the question bank and the countdown counter, reads the bank
// before any window exists, then opens the board. After start-up the bank is only read.
namespace Модуль1 {

inline std::int16_t kol = 0;
inline std::array<QString, kSlots> Vopros;
inline std::array<QString, kSlots> Otvet;
inline std::int16_t sek = 0;

inline const QString kQuestionFileName = QStringLiteral("tur");

// Fills the bank from "tur" in the working directory; on failure the bank is left empty and
// the reason is returned.
std::optional<LoadFailure> LoadQuestions();

// A slot of Vopros or Otvet. Round 15 of a 99- or 100-question game offers numbers that
// point past the last slot; those read as the empty text, like any slot the file did not fill.
const QString& slotText(const std::array<QString, kSlots>& table, int index);

// The program: reads the bank, opens the board, runs until the board is closed.
int Main(int argc, char** argv);

} // namespace Модуль1
