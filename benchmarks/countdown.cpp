// The countdown as heard: a board in a real event loop, a sound service that notes when each
// sound was asked for, and several questions opened one after another. For each tick k
// (1 to 5: the figures 4 to 0) and for the gong (k = 6) it prints the offset of the sound
// from k seconds after the click, in milliseconds:
//   <countdown> <k> <name> <offset ms>
// Given a folder after the number of countdowns, a game session writes the game's journal
// there as the program does, each event synced to disk as it is handled.
#include "app/application_setup.h"
#include "board/board_window.h"
#include "board/form1.h"
#include "questions/module1.h"
#include "session/game_session.h"
#include "session/switchable_sound.h"
#include "sound/sound.h"

#include <QApplication>
#include <QEventLoop>
#include <QPushButton>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

class TimedSound : public SoundService {
  public:
    struct Played {
        QString name;
        Clock::time_point at;
    };
    void play(const QString& name) override
    {
        played.push_back({name, Clock::now()});
        if (name == QLatin1String("gong") && loop)
            loop->quit();
    }
    std::vector<Played> played;
    QEventLoop* loop = nullptr;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    setUpApplication(app);
    const int countdowns = argc > 1 ? std::max(1, std::min(7, std::atoi(argv[1]))) : 5;

    Модуль1::Vopros = {};
    Модуль1::Otvet = {};
    Модуль1::kol = 7;
    for (int n = 1; n <= 7; ++n) {
        Модуль1::Vopros.set(n, QStringLiteral("Вопрос %1").arg(n));
        Модуль1::Otvet.set(n, QStringLiteral("Ответ %1").arg(n));
    }

    TimedSound timed;
    SwitchableSound sound(timed);
    Form1 board(sound);
    std::unique_ptr<GameSession> session;
    if (argc > 2)
        session = std::make_unique<GameSession>(
            board, sound, JournalFolder(QString::fromLocal8Bit(argv[2])),
            journal::QuestionFile{QStringLiteral("tur"), {}},
            [](const QString& m) { std::fprintf(stderr, "%s\n", qPrintable(m)); });
    board.Show();
    BoardWindow* window = board.controls().window();
    QEventLoop settle;
    QTimer::singleShot(500, &settle, &QEventLoop::quit);
    settle.exec();

    const control::Name numbers[] = {control::number1, control::number7, control::number2,
                                     control::number3, control::number4, control::number5,
                                     control::number6};
    for (int c = 0; c < countdowns; ++c) {
        QEventLoop loop;
        timed.loop = &loop;
        timed.played.clear();
        Clock::time_point clicked;
        // The click is delivered from inside the running loop, as a person's would be.
        QTimer::singleShot(0, &loop, [&] {
            clicked = Clock::now();
            window->button(numbers[c])->click();
        });
        QTimer::singleShot(10000, &loop, [&] { loop.exit(1); });
        if (loop.exec() != 0) {
            std::fprintf(stderr, "countdown %d: no gong within 10 s\n", c + 1);
            return 1;
        }
        timed.loop = nullptr;
        for (std::size_t k = 0; k < timed.played.size(); ++k) {
            const auto& p = timed.played[k];
            const double offset =
                std::chrono::duration<double, std::milli>(p.at - clicked).count() -
                1000.0 * double(k + 1);
            std::printf("%d %zu %s %.3f\n", c + 1, k + 1, qPrintable(p.name), offset);
        }
        std::fflush(stdout);
        // The answer and a judgment free the numbers for the next question.
        window->button(control::showAnswer)->click();
        window->button(control::judgeTeam1)->click();
        QApplication::processEvents();
    }
    return 0;
}
