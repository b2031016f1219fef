#include "app/module1_main.h"

#include "app/application_setup.h"
#include "app/fatal_error.h"
#include "app/host_screen_options.h"
#include "app/option_actions.h"
#include "board/form1.h"
#include "console/host_screen.h"
#include "questions/module1.h"
#include "sound/qt_sound.h"

#include <QApplication>
#include <QDir>

namespace Модуль1 {

int Main(int argc, char** argv)
{
    command_line::Parsed options = command_line::parse(command_line::argumentsOf(argc, argv));
    const HostScreenOptions hostScreen = readHostScreenOptions(options);
    if (const std::optional<int> status = runOptions(options, argv[0]))
        return *status;

    kol = 0;
    if (const std::optional<LoadFailure> failure = LoadQuestions()) {
        const QString path = QDir::current().absoluteFilePath(kQuestionFileName);
        return reportFatalStartupError(describeFailure(*failure, path), argc, argv);
    }

    QApplication app(argc, argv);
    setUpApplication(app);
    QtSound sound;
    Form1 board(sound);
    board.Show();
    // The host console is there to be opened with F12; --host-screen opens it at once.
    HostScreen host(board, hostScreen.boardScreen);
    if (hostScreen.open)
        host.open();
    return app.exec();
}

} // namespace Модуль1
