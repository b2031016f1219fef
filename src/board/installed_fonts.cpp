/*
 * Looks a Windows family up by exact, case-sensitive comparison in a short table; a name with no
 * entry comes back unchanged, and a null pointer must not be passed.
 */
#include "board/installed_fonts.h"

#include <cstring>

QString installedFamily(const char* windowsFamily)
{
    struct Stand {
        const char* windows;
        const char* installed;
    };
    static constexpr Stand kStands[] = {
        {"Arial", "Liberation Sans"},
        {"MS Sans Serif", "Liberation Sans"},
        {"Arial Black", "Roboto"},
    };
    for (const Stand& stand : kStands)
        if (std::strcmp(stand.windows, windowsFamily) == 0)
            return QString::fromLatin1(stand.installed);
    return QString::fromUtf8(windowsFamily);
}
