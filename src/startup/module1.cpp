/*
 * Loads the question file into the module's globals, then builds the application, the sound
 * service and the board and runs the event loop. A load failure ends the program before any of
 * these exist.
 */
#include "module1.h"

#include "board/form1.h"
#include "board/qt_sound.h"
#include "startup/application_setup.h"
#include "startup/fatal_error.h"

#include <QApplication>
#include <QDir>

namespace Модуль1 {

std::optional<LoadFailure> LoadQuestions()
{
    LoadOutcome outcome = readQuestionFile(kQuestionFileName);
    if (auto* failure = std::get_if<LoadFailure>(&outcome))
        return *failure;
    QuestionBank& bank = std::get<QuestionBank>(outcome);
    // The globals are touched only after success, so a failure leaves them as they were.
    kol = bank.kol;
    Vopros = std::move(bank.Vopros);
    Otvet = std::move(bank.Otvet);
    return std::nullopt;
}

const QString& slotText(const std::array<QString, kSlots>& table, int index)
{
    // Static, because the caller gets a reference that must outlive the call.
    static const QString empty;
    return index >= 0 && index < kSlots ? table[std::size_t(index)] : empty;
}

int Main(int argc, char** argv)
{
    kol = 0;
    if (const std::optional<LoadFailure> failure = LoadQuestions()) {
        const QString path = QDir::current().absoluteFilePath(kQuestionFileName);
        return reportFatalStartupError(describeFailure(*failure, path), argc, argv);
    }

    QApplication app(argc, argv);
    setUpApplication(app);
    // Declared before the board, so it is destroyed after it.
    QtSound sound;
    Form1 board(sound);
    board.Show();
    return app.exec();
}

} // namespace Модуль1
