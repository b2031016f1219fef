/*
 * Turns numbers into label text and back, and adds to 16-bit counters with a range check.
 * leadingValue() undoes both plain() and signedSpace().
 */
#include "board/number_text.h"

#include <QtGlobal>

#include <limits>

namespace number_text {

QString plain(int value) { return QString::number(value); }

QString signedSpace(int value)
{
    return value < 0 ? plain(value) : QLatin1Char(' ') + plain(value);
}

int leadingValue(const QString& text)
{
    qsizetype k = 0;
    while (k < text.size() && text.at(k) == QLatin1Char(' '))
        ++k;
    bool negative = false;
    if (k < text.size() && (text.at(k) == QLatin1Char('-') || text.at(k) == QLatin1Char('+'))) {
        negative = text.at(k) == QLatin1Char('-');
        ++k;
    }
    long long value = 0;
    for (; k < text.size() && text.at(k).isDigit() && text.at(k).unicode() < 0x80; ++k) {
        value = value * 10 + (text.at(k).unicode() - '0');
        // Clamped after each digit, so value * 10 + 9 still fits long long however many digits
        // follow.
        if (value > std::numeric_limits<int>::max())
            value = std::numeric_limits<int>::max();
    }
    return int(negative ? -value : value);
}

} // namespace number_text

void addChecked(std::int16_t& counter, int amount)
{
    // Summed as int and checked before narrowing: 32767 + 1 is seen as 32768 and never wraps to a
    // negative counter.
    const int next = counter + amount;
    if (next > std::numeric_limits<std::int16_t>::max() ||
        next < std::numeric_limits<std::int16_t>::min())
        qFatal("counter overflow: %d + %d does not fit 16 bits", int(counter), amount);
    counter = std::int16_t(next);
}
