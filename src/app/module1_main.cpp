#include "app/module1_main.h"

#include "app/application_setup.h"
#include "app/fatal_error.h"
#include "app/host_screen_options.h"
#include "app/option_actions.h"
#include "app/phone_options.h"
#include "board/board_window.h"
#include "board/first_frame.h"
#include "board/form1.h"
#include "console/host_console.h"
#include "console/host_screen.h"
#include "console/screen_placement.h"
#include "files/warning.h"
#include "journal/digest_to_come.h"
#include "journal/resume.h"
#include "keys/key_router.h"
#include "keys/pointer_hider.h"
#include "phones/phones.h"
#include "phones/phones_panel.h"
#include "phones/session_actions.h"
#include "questions/module1.h"
#include "session/game_session.h"
#include "session/switchable_sound.h"
#include "session/undo_keys.h"
#include "sound/pulse_sound.h"

#include <QApplication>
#include <QDir>

namespace Модуль1 {

namespace {

// Opens the board on a new game, or on the game of `resume`, and runs it to its end.
int play(int argc, char** argv, const HostScreenOptions& hostScreen,
         const PhoneOptions& phoneOptions, const journal::QuestionFile& questions,
         const GameToResume* resume, journal::HeldJournal held = {})
{
    QApplication app(argc, argv);
    setUpApplication(app);
    PulseSound sound(PulseSound::Start::Later);
    SwitchableSound switchable(sound);
    Form1 board(switchable);
    GameSession session(board, switchable, JournalFolder::standard(), questions, files::warn);
    QWidget* window = board.controls().window();
    // What the first frame does not need begins once it is on the screen.
    board.pictures().hold();
    afterFirstFrame(window, [&sound, &board, digest = questions.sha256ToCome] {
        sound.start();
        if (digest)
            digest->begin();
        board.pictures().release();
    });
    installUndoKeys(window, session);
    KeyRouter keys(board.controls());
    keys.install(window);
    keys.setUndo([&session] { session.undo(); });
    PointerHider pointer(window);
    // A console opened at start places the board before it is first shown: on a projector
    // it maps there, full screen, and is never seen on the laptop on its way. Not under
    // Wayland, where a window learns its output's scale only once it is shown on one: a board
    // first mapped full screen on a projector of another scale than the laptop's stays drawn
    // at the laptop's (Qt 6.4, mutter). There the board is shown and then placed.
    const bool consoleAtStart = (hostScreen.open || phoneOptions.on) && clientPlacesWindows();
    if (!resume) {
        board.Load();
    } else if (const QString fault =
                   session.resume(resume->journal, resume->contents, std::move(held));
               !fault.isEmpty()) {
        return reportFatalStartupError(
            QStringLiteral("журнал игры %1 не ложится на файл вопросов %2: %3")
                .arg(resume->journal, questions.path, fault),
            argc, argv);
    } else {
        board.controls().prepareWindow();
    }
    if (!consoleAtStart)
        window->show();
    // The host console is there to be opened with F12; --host-screen opens it at once.
    HostScreen host(board, hostScreen.boardScreen, sessionActions(session));
    // The phones wait for the host's «Телефоны» or --phones: until then no port is open.
    Phones phones(board, session, phoneOptions.place);
    session.onChanged([&host, &phones] {
        host.refresh();
        phones.refresh();
    });
    // The host's keys work in the console as on the board, once it is made; the phones'
    // part is in it.
    host.whenConsoleMade([&keys, &phones](HostConsole& console) {
        keys.install(&console);
        console.addSection(new PhonesPanel(phones));
    });
    if (phoneOptions.on)
        if (const QString fault = phones.start(); !fault.isEmpty())
            files::warn(QStringLiteral("телефоны не включились: ") + fault);
    // The phones' QR code is on the console alone.
    if (hostScreen.open || phoneOptions.on)
        host.open();
    return app.exec();
}

} // namespace

int Main(int argc, char** argv)
{
    command_line::Parsed options = command_line::parse(command_line::argumentsOf(argc, argv));
    const HostScreenOptions hostScreen = readHostScreenOptions(options);
    const PhoneOptions phoneOptions = readPhoneOptions(options);
    if (const std::optional<int> status = runOptions(options, argv[0]))
        return *status;

    kol = 0;
    if (!options.file.isEmpty())
        questionFile = options.file;
    const QString path = QDir::current().absoluteFilePath(questionFile);
    if (const std::optional<LoadFailure> failure = LoadQuestions())
        return reportFatalStartupError(describeFailure(*failure, path), argc, argv);

    if (!options.has("--resume"))
        return play(argc, argv, hostScreen, phoneOptions, journal::questionFileLater(path),
                    nullptr);
    const journal::QuestionFile questions = journal::questionFile(path);
    const auto found = findGameToResume(JournalFolder::standard(), questions);
    if (const auto* why = std::get_if<QString>(&found))
        return reportFatalStartupError(*why, argc, argv);
    const GameToResume& game = std::get<GameToResume>(found);
    // One board writes a game: the journal is locked before anything is replayed or written.
    auto held = journal::holdJournal(game.journal);
    if (const auto* refusal = std::get_if<QString>(&held))
        return reportFatalStartupError(*refusal, argc, argv);
    return play(argc, argv, hostScreen, phoneOptions, questions, &game,
                std::move(std::get<journal::HeldJournal>(held)));
}

} // namespace Модуль1
