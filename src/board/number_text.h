#pragma once

#include <QString>

#include <cstdint>

// How the board writes and reads numbers on its labels and buttons.
namespace number_text {

// The decimal digits, with a leading "-" for a negative number.
QString plain(int value);
// As plain(), with one leading space for a number that is not negative (the result line).
QString signedSpace(int value);
// The value of the decimal number at the start of a text, spaces before it skipped; 0 when
// the text does not begin with a number.
int leadingValue(const QString& text);

} // namespace number_text

// The board's counters are 16-bit; going past 32767 is a fault, never reached in play
// (at most 100 questions), which ends the program.
void addChecked(std::int16_t& counter, int amount);
