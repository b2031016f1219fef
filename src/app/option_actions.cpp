#include "app/option_actions.h"

#include "app/application_setup.h"
#include "app/console.h"
#include "app/fatal_error.h"
#include "check/question_check.h"
#include "editor/draft_store.h"
#include "editor/editor_window.h"
#include "editor/qt_translations.h"
#include "files/warning.h"
#include "journal/history.h"
#include "questions/module1.h"

#include <QApplication>
#include <QDir>
#include <QTimer>

#include <variant>

namespace {

constexpr int kUsageFault = 2;

// The report is the check's whole output: Qt's notes about the window that is never shown
// are dropped, its errors kept.
void keepOnlyErrors(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        writeText(stderr, qFormatLogMessage(type, context, message) + QLatin1Char('\n'));
}

// Checks a question file on the board's own strips, on the offscreen platform: nothing is
// shown and no display is needed.
int runCheck(const QString& file, char* program)
{
    const QString path = file.isEmpty() ? Модуль1::kQuestionFileName : file;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(keepOnlyErrors);
    int argc = 1;
    char* argv[] = {program, nullptr};
    QApplication app(argc, argv);
    setUpApplication(app);
    const question_check::Result result = question_check::check(path);
    writeText(stdout, question_check::report(result, QDir::current().absoluteFilePath(path)));
    return result.failure ? 1 : 0;
}

// The question editor alone, no board. The file and its draft are read before the window
// opens; a file that cannot be opened is told and the editor does not start, so that nothing
// the host has is saved over.
int runEdit(const QString& file, char* program)
{
    const QString path =
        QDir::current().absoluteFilePath(file.isEmpty() ? Модуль1::kQuestionFileName : file);
    int argc = 1;
    char* argv[] = {program, nullptr};
    // The version before the rows: a file changed in between is told as changed.
    const editor::DiskVersion version = editor::versionOf(path);
    const auto read = editor::openGameFile(path);
    if (const auto* failure = std::get_if<editor::OpenFailure>(&read))
        return reportFatalStartupError(
            failure->message +
                (failure->spreadsheet
                     ? QStringLiteral(" Откройте редактор для файла «tur» (triviada --edit) и "
                                      "возьмите её строки этой командой.")
                     : QString()),
            argc, argv);
    const std::optional<editor::Draft> draft = editor::DraftStore(path).read();
    QApplication app(argc, argv);
    setUpApplication(app);
    editor::translateQt(app);
    editor::EditorWindow window(path, std::get<editor::OpenedGame>(read), version);
    window.show();
    QTimer::singleShot(0, &window, [&window, &draft] { window.begin(draft); });
    return app.exec();
}

// The games that reached their results, from the journals; a journal that cannot be read is
// named on standard error.
int printHistory()
{
    const JournalFolder folder = JournalFolder::standard();
    QStringList unread;
    const std::vector<FinishedGame> games = finishedGames(folder, &unread);
    for (const QString& journal : unread)
        files::warn(QStringLiteral("журнал пропущен: ") + journal);
    if (games.empty())
        writeText(
            stdout,
            QStringLiteral("Сыгранных до итогов игр нет (журналы игр: %1).\n").arg(folder.path()));
    for (const FinishedGame& game : games)
        writeText(stdout, historyLine(game) + QLatin1Char('\n'));
    return 0;
}

} // namespace

std::optional<int> runOptions(const command_line::Parsed& parsed, char* program)
{
    if (!parsed.error.isEmpty()) {
        writeText(stderr, command_line::usageError(parsed.error));
        return kUsageFault;
    }
    if (parsed.has("--help")) {
        writeText(stdout, command_line::helpText());
        return 0;
    }
    if (parsed.has("--version")) {
        writeText(stdout, command_line::versionText());
        return 0;
    }
    if (parsed.has("--check"))
        return runCheck(parsed.fileFor("--check"), program);
    if (parsed.has("--edit"))
        return runEdit(parsed.fileFor("--edit"), program);
    if (parsed.has("--history"))
        return printHistory();
    return std::nullopt;
}
