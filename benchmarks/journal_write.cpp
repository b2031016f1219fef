// The cost of the game journal on the judgment path. A board in a real event loop plays 100
// questions; the time of each judge button's click is taken from the click to the return of
// its handlers: the board's judgment alone on one board, and the judgment with the session
// writing and syncing its line on another. The journal's write and sync alone are timed too.
// The journals go to the folder given, which should be on the disk the host's home is on.
// Prints, in microseconds:
//   write <median> <worst>        a judgment's line handed to the writer until it is written
//                                 and synced (write + fdatasync, on the writer's threads)
//   judgment <median> <worst>     a judge button's click, no session
//   journaled <median> <worst>    a judge button's click, the session writing its journal
//   undo <first> <last>           Ctrl+Z's rebuild at the end of the 100-question game: the
//                                 first undo replays about 500 events, the last one 4
#include "frame_watch.h"

#include "app/application_setup.h"
#include "board/board_window.h"
#include "board/form1.h"
#include "journal/journal.h"
#include "journal/journal_writer.h"
#include "questions/module1.h"
#include "session/game_session.h"
#include "session/switchable_sound.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

void print(const char* what, std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    std::printf("%s %.1f %.1f\n", what, samples[samples.size() / 2], samples.back());
}

std::vector<double> writes(const QString& folder)
{
    const journal::Game game{QDateTime::currentDateTimeUtc(),
                             {folder + "/tur", QByteArray(64, 'a')}};
    JournalWriter writer(folder + "/write.journal", journal::openingLines(game),
                         [](const QString& m) { std::fprintf(stderr, "%s\n", qPrintable(m)); });
    writer.append(journal::stepLine(control::number1.spelling()));
    writer.settle(std::chrono::seconds(30));
    std::vector<double> samples;
    for (int n = 0; n < 200; ++n) {
        const auto start = Clock::now();
        writer.append(journal::stepLine(control::judgeTeam1.spelling()));
        writer.settle(std::chrono::seconds(30));
        samples.push_back(micros(Clock::now() - start));
    }
    return samples;
}

// 100 questions played through the window's buttons, each countdown run out at once; the
// judge clicks timed. With the journal, every judgment is then undone, each undo timed.
std::vector<double> judgments(const QString& folder, bool journaled,
                              std::vector<double>* undos = nullptr)
{
    SilentSound silent;
    SwitchableSound sound(silent);
    Form1 board(sound);
    std::unique_ptr<GameSession> session;
    if (journaled)
        session = std::make_unique<GameSession>(
            board, sound, JournalFolder(folder), journal::QuestionFile{folder + "/tur", {}},
            [](const QString& m) { std::fprintf(stderr, "%s\n", qPrintable(m)); });
    board.Show();
    BoardWindow* window = board.controls().window();
    std::vector<double> samples;
    for (int question = 0; question < Модуль1::kol; ++question) {
        openAndReveal(window, question);
        QApplication::processEvents();
        const auto start = Clock::now();
        window->button(question % 2 ? control::judgeTeam1 : control::judgeTeam2)->click();
        samples.push_back(micros(Clock::now() - start));
        QApplication::processEvents();
    }
    while (undos && session->canUndo()) {
        const auto start = Clock::now();
        session->undo();
        undos->push_back(micros(Clock::now() - start));
        QApplication::processEvents();
    }
    return samples;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    setUpApplication(app);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath();
    QDir().mkpath(folder);
    Модуль1::kol = 100;
    for (int n = 1; n <= 100; ++n) {
        Модуль1::Vopros.set(n, QStringLiteral("Вопрос %1").arg(n));
        Модуль1::Otvet.set(n, QStringLiteral("Ответ %1").arg(n));
    }
    print("write", writes(folder));
    print("judgment", judgments(folder, false));
    std::vector<double> undos;
    print("journaled", judgments(folder, true, &undos));
    std::printf("undo %.1f %.1f\n", undos.front(), undos.back());
    return 0;
}
