/*
 * Reads the host console's options out of the parsed command line. The range check on the screen
 * number is made here, and a bad number goes into the parser's own error field, so this has to run
 * before that field is reported.
 */
#include "app/host_screen_options.h"

namespace {

constexpr int kMostScreens = 16;
constexpr char kHostScreen[] = "--host-screen";
constexpr char kBoardScreen[] = "--board-screen";

// A screen number: 1 to kMostScreens, in plain digits.
int screenNumber(const QString& text)
{
    bool ok = false;
    const int number = text.toInt(&ok);
    // toInt also accepts a sign, as in "+2"; asking for a digit first refuses it.
    const bool digits = !text.isEmpty() && text.front().isDigit();
    return ok && digits && number >= 1 && number <= kMostScreens ? number : 0;
}

} // namespace

HostScreenOptions readHostScreenOptions(command_line::Parsed& parsed)
{
    HostScreenOptions options;
    options.open = parsed.has(kHostScreen);
    if (parsed.has(kBoardScreen)) {
        const QString value = parsed.value(kBoardScreen);
        options.boardScreen = screenNumber(value);
        if (options.boardScreen == 0 && parsed.error.isEmpty())
            parsed.error =
                QStringLiteral("после %1 ожидается номер экрана от 1 до %2, а стоит «%3»")
                    .arg(QLatin1String(kBoardScreen))
                    .arg(kMostScreens)
                    .arg(value);
    }
    return options;
}
