// The board at rest, waiting for a number: is the countdown timer stopped, and does any
// timer at all wake the program? Counts every timer event delivered in the main thread
// while the open board sits idle for the given seconds.
//   bench_idle_probe [SECONDS]
// prints "timer1_active <0|1>", "timer_events <n>" and "events <n>".
#include "frame_watch.h"

#include "app/application_setup.h"
#include "board/board_window.h"
#include "board/form1.h"
#include "questions/module1.h"
#include "sound/sound.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace {

class EventCount : public QObject {
  public:
    long timers = 0;
    long all = 0;

  protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        ++all;
        if (event->type() == QEvent::Timer)
            ++timers;
        return false;
    }
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    setUpApplication(app);
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;

    Модуль1::Vopros = {};
    Модуль1::Otvet = {};
    Модуль1::kol = 2;
    Модуль1::Vopros.set(1, QStringLiteral("Вопрос"));
    Модуль1::Otvet.set(1, QStringLiteral("Ответ"));

    SilentSound sound;
    Form1 board(sound);
    board.Show();
    QEventLoop loop;
    QTimer::singleShot(1000, &loop, &QEventLoop::quit);
    loop.exec();

    EventCount count;
    app.installEventFilter(&count);
    // The single shot that ends the wait is itself one timer event, taken off the count.
    QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
    loop.exec();
    app.removeEventFilter(&count);

    const auto* timer1 = board.controls().window()->findChild<QTimer*>(
        QString::fromLatin1(control::countdown.spelling()));
    std::printf("timer1_active %d\n", timer1 && timer1->isActive() ? 1 : 0);
    std::printf("timer_events %ld\n", count.timers - 1);
    std::printf("events %ld\n", count.all);
    return timer1 ? 0 : 1;
}
