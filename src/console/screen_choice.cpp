/*
 * Turns a request counted from 1 and a primary index counted from 0 into two different screens, or
 * nothing below two.
 */
#include "console/screen_choice.h"

namespace {

int firstOther(int count, int taken)
{
    for (int index = 0; index < count; ++index)
        if (index != taken)
            return index;
    return taken;
}

} // namespace

std::optional<ScreenChoice> chooseScreens(int count, int primary, int requested)
{
    if (count < 2)
        return std::nullopt;
    // An index outside the list, such as -1 for a primary not found, counts as screen 0.
    if (primary < 0 || primary >= count)
        primary = 0;
    // With 3 screens and primary 0, a request of 3 gives index 2, while 0 or 4 gives index 1.
    const int board =
        requested >= 1 && requested <= count ? requested - 1 : firstOther(count, primary);
    const int console = primary != board ? primary : firstOther(count, board);
    return ScreenChoice{board, console};
}
