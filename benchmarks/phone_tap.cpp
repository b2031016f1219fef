// Phones and the board: a tap on the host's phone to the board's next frame, and the
// countdown while the phones of a full room are connected and the teams press all the time.
//   tap <ms>                              a number tapped on the host's phone to the frame
//   <countdown> <k> <name> <offset ms>    as bench_countdown prints it, with the phones on
//   phones <connected>                    the phones connected during the countdowns (all of
//                                         them still connected at the end, else it fails)
// The phones are WebSockets in this process speaking the page's protocol on the loopback: the
// host's, two buzzers a team pressing all the time, the captains waiting for the host, and
// the rest of a class of 30 on the join screen, from other loopback addresses (phones on a
// Wi-Fi have addresses of their own; the laptop holds eight unpaired ones to an address).
#include "frame_watch.h"
#include "idle_phone.h"
#include "phone_client.h"

#include "app/application_setup.h"
#include "board/form1.h"
#include "phones/phones.h"
#include "questions/module1.h"
#include "session/game_session.h"
#include "session/switchable_sound.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kTaps = 20;
constexpr int kCountdowns = 3;
constexpr int kBuzzEveryMs = 100;
constexpr int kRoom = 30; // a class's phones
constexpr int kIdlePerAddress = 8;

class TimedSound : public SoundService {
  public:
    void play(const QString& name) override
    {
        played.push_back({name, Clock::now()});
        if (name == QLatin1String("gong") && loop)
            loop->quit();
    }
    std::vector<std::pair<QString, Clock::time_point>> played;
    QEventLoop* loop = nullptr;
};

void judgeOpen(BoardWindow* window)
{
    QTimer* timer = window->findChild<QTimer*>(control::countdown.spelling());
    while (timer->isActive())
        QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection);
    window->button(control::showAnswer)->click();
    window->button(control::judgeWrong)->click();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    setUpApplication(app);
    Модуль1::kol = 70;
    for (int n = 1; n <= 70; ++n) {
        Модуль1::Vopros.set(n, QStringLiteral("Вопрос %1").arg(n));
        Модуль1::Otvet.set(n, QStringLiteral("Ответ %1").arg(n));
    }
    QTemporaryDir journals;
    TimedSound timed;
    SwitchableSound sound(timed);
    Form1 board(sound);
    GameSession session(board, sound, JournalFolder(journals.path()),
                        journal::QuestionFile{QStringLiteral("tur"), QByteArray(64, 'a')},
                        [](const QString& m) { std::fprintf(stderr, "%s\n", qPrintable(m)); });
    Phones phones(board, session, {QHostAddress(QHostAddress::LocalHost), 0});
    if (!phones.start().isEmpty())
        return 1;
    board.Show();
    BoardWindow* window = board.controls().window();
    settle(window);
    const QString origin = phones.server().pageAddress().chopped(1);
    const QString socket = QStringLiteral("ws") + origin.mid(4) + QStringLiteral("/socket");

    PhoneClient host;
    if (!host.open(socket, origin) ||
        host.pair(phones.server().hostPairingAddress().section("#p=", 1).toLatin1()) != "paired")
        return 1;
    int question = 0;
    for (int tap = 0; tap < kTaps; ++tap, ++question) {
        if (question > 0 && question % 7 == 0)
            window->button(control::nextRound)->click();
        FrameWatch watch(window);
        watch.clock.start();
        host.sendSigned(control::kNumbers[question % 7].spelling());
        host.next(QStringLiteral("ack"));
        while (!watch.framed)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        std::printf("tap %.3f\n", double(watch.atNs) / 1e6);
        judgeOpen(window);
    }

    // A full room: two buzzers a team, and captains' phones waiting for the host.
    std::vector<std::unique_ptr<PhoneClient>> room;
    for (int n = 0; n < 4 + PhoneRoster::kMostWaiting; ++n) {
        auto phone = std::make_unique<PhoneClient>();
        if (!phone->open(socket, origin) ||
            phone->pair(phones.server().joinCode(), QStringLiteral("Капитан %1").arg(n)) !=
                "waiting")
            return 1;
        if (n < 4 && !phones.server().admit(phones.server().roster().phones().back().id, 1 + n % 2))
            return 1;
        room.push_back(std::move(phone));
    }
    // The rest of the class on the join screen, eight to an address: 127.0.0.2, 127.0.0.3, ...
    std::vector<std::unique_ptr<IdlePhone>> idle;
    const quint16 port = quint16(QUrl(phones.server().pageAddress()).port());
    for (int n = 0; 1 + int(room.size()) + n < kRoom; ++n) {
        idle.push_back(std::make_unique<IdlePhone>());
        if (!idle.back()->open(QHostAddress(quint32(0x7f000002 + n / kIdlePerAddress)), port,
                               origin))
            return 1;
    }
    std::printf("phones %zu\n", 1 + room.size() + idle.size());
    QTimer buzzing;
    buzzing.setInterval(kBuzzEveryMs);
    QObject::connect(&buzzing, &QTimer::timeout, [&room] {
        for (int n = 0; n < 4; ++n)
            room[std::size_t(n)]->sendSigned("buzz");
    });
    buzzing.start();
    for (int c = 0; c < kCountdowns; ++c, ++question) {
        if (question % 7 == 0)
            window->button(control::nextRound)->click();
        QEventLoop loop;
        timed.loop = &loop;
        timed.played.clear();
        Clock::time_point clicked;
        QTimer::singleShot(0, &loop, [&] {
            clicked = Clock::now();
            window->button(control::kNumbers[question % 7])->click();
        });
        loop.exec();
        timed.loop = nullptr;
        for (std::size_t k = 0; k < timed.played.size(); ++k) {
            const double offset =
                std::chrono::duration<double, std::milli>(timed.played[k].second - clicked)
                    .count() -
                1000.0 * double(k + 1);
            std::printf("%d %zu %s %.3f\n", c + 1, k + 1, qPrintable(timed.played[k].first),
                        offset);
        }
        std::fflush(stdout);
        window->button(control::showAnswer)->click();
        window->button(control::judgeWrong)->click();
    }
    for (auto& phone : idle)
        if (!phone->connected())
            return 1;
    return 0;
}
