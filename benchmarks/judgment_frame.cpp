// How long a judgment takes to reach the screen while the journal's disk is slow. A board
// with its game session, in a real event loop, plays questions; each judge button's click is
// timed from the click until the frame that shows its score has been painted and sent. Run
// with the disk fault shim preloaded (tests/faults/disk_faults.cpp) to make the journal's
// fsync slow: TRIVIADA_FAULT_PATH=FOLDER TRIVIADA_FAULT_DELAY_MS=... (journal_disk.sh does,
// at 0, 0.3 s and 2 s).
//   bench_judgment_frame FOLDER [QUESTIONS]
// prints, in microseconds:
//   frame <median> <worst>   a judge button's click to its frame
//   saved <us>               from the last judgment until every line is on disk
#include "frame_watch.h"

#include "app/application_setup.h"
#include "board/board_window.h"
#include "board/form1.h"
#include "questions/module1.h"
#include "session/game_session.h"
#include "session/switchable_sound.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    setUpApplication(app);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath();
    const int questions = argc > 2 ? std::max(1, std::atoi(argv[2])) : 14;
    QDir().mkpath(folder);
    Модуль1::kol = questions;
    for (int n = 1; n <= questions; ++n) {
        Модуль1::Vopros.set(n, QStringLiteral("Вопрос %1").arg(n));
        Модуль1::Otvet.set(n, QStringLiteral("Ответ %1").arg(n));
    }
    SilentSound silent;
    SwitchableSound sound(silent);
    Form1 board(sound);
    GameSession session(board, sound, JournalFolder(folder),
                        journal::QuestionFile{folder + "/tur", QByteArray(64, 'a')},
                        [](const QString& m) { std::fprintf(stderr, "%s\n", qPrintable(m)); });
    board.Show();
    BoardWindow* window = board.controls().window();
    settle(window);
    std::vector<double> frames;
    QElapsedTimer sinceLast;
    for (int question = 0; question < questions; ++question) {
        openAndReveal(window, question);
        settle(window);
        FrameWatch watch(window);
        watch.clock.start();
        window->button(question % 2 ? control::judgeTeam1 : control::judgeTeam2)->click();
        while (!watch.framed && watch.clock.elapsed() < 10000)
            QApplication::processEvents(QEventLoop::AllEvents);
        frames.push_back(double(watch.atNs) / 1000);
        sinceLast.start();
    }
    session.settleJournal(std::chrono::minutes(2));
    const double saved = double(sinceLast.nsecsElapsed()) / 1000;
    std::sort(frames.begin(), frames.end());
    std::printf("frame %.1f %.1f\n", frames[frames.size() / 2], frames.back());
    std::printf("saved %.0f\n", saved);
    return 0;
}
