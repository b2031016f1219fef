#include "app/module1_main.h"

#include "app/application_setup.h"
#include "app/fatal_error.h"
#include "app/option_actions.h"
#include "board/form1.h"
#include "questions/module1.h"
#include "sound/qt_sound.h"

#include <QApplication>
#include <QDir>

namespace Модуль1 {

int Main(int argc, char** argv)
{
    const command_line::Parsed options = command_line::parse(command_line::argumentsOf(argc, argv));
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
    return app.exec();
}

} // namespace Модуль1
