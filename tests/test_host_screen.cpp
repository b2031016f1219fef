// Where the board and the host console go: which screen each takes, the command line that
// chooses, and the windows placed for real on two offscreen screens, a 1280x800 laptop
// (primary) and a 1920x1080 projector to its right. F12 opens the console.
#include "app/host_screen_options.h"
#include "board/board_canvas.h"
#include "console/host_console.h"
#include "console/host_screen.h"
#include "console/screen_choice.h"
#include "test_support.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QWindow>
#include <QtTest>

#include <memory>

namespace {

constexpr QRect kLaptop(0, 0, 1280, 800);
constexpr QRect kProjector(1280, 0, 1920, 1080);
// How long a wait for a window's place may last before the test gives up: only a placement
// that never ends takes it, however busy the machine.
constexpr int kHangMs = 60000;

// What a window manager does to a window of the program's, as one does it: the window put on
// a screen, at a place, in a state.
void moveWindow(QWidget& window, const QRect& screen, const QRect& place, Qt::WindowState state)
{
    window.windowHandle()->setScreen(QGuiApplication::screenAt(screen.center()));
    window.setWindowState(Qt::WindowNoState);
    window.setGeometry(place);
    window.setWindowState(state);
}

// A window manager that will not let a window go where the program asks: whenever the window
// asks to be maximised or full screen, it puts it in that state where it wants it, as soon as
// the program is done.
class StubbornWindowManager : public QObject {
  public:
    StubbornWindowManager(QWidget& window, QRect screen, QRect place, Qt::WindowState state)
        : window_(window), screen_(screen), place_(place), state_(state)
    {
        window.winId();
        QWindow* handle = window.windowHandle();
        connect(handle, &QWindow::visibleChanged, this, &StubbornWindowManager::insist);
        connect(handle, &QWindow::xChanged, this, &StubbornWindowManager::insist);
        connect(handle, &QWindow::windowStateChanged, this, &StubbornWindowManager::insist);
    }

  private:
    bool asked() const
    {
        return window_.isVisible() && !window_.isMinimized() &&
               (window_.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen));
    }
    void insist()
    {
        if (pending_ || !asked() || window_.geometry() == place_)
            return;
        pending_ = true;
        QTimer::singleShot(0, this, [this] {
            pending_ = false;
            if (asked())
                moveWindow(window_, screen_, place_, state_);
        });
    }

    QWidget& window_;
    QRect screen_;
    QRect place_;
    Qt::WindowState state_;
    bool pending_ = false;
};

QString placementNotice(HostConsole& console)
{
    const auto* notice = console.findChild<QLabel*>(QStringLiteral("placement"));
    return notice && notice->isVisibleTo(&console) ? notice->text() : QString();
}

} // namespace

class HostScreenTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void init();
    void cleanup() { form_.reset(); }
    void screensAreChosen_data();
    void screensAreChosen();
    void theCommandLineChooses_data();
    void theCommandLineChooses();
    void theBoardGoesFullScreenOnTheProjector_data();
    void theBoardGoesFullScreenOnTheProjector();
    void aLateMoveIsPutRight_data();
    void aLateMoveIsPutRight();
    void aWindowThatWillNotGoIsLeftSafe_data();
    void aWindowThatWillNotGoIsLeftSafe();
    void f12OpensTheConsoleAndClosingOnlyHidesIt();

  private:
    BoardWindow* window() const { return form_->controls().window(); }

    std::unique_ptr<RecordingSound> sound_;
    std::unique_ptr<Form1> form_;
};

void HostScreenTest::initTestCase()
{
    prepareApplication();
    const QList<QScreen*> screens = QGuiApplication::screens();
    QCOMPARE(screens.size(), 2);
    QCOMPARE(QGuiApplication::primaryScreen()->geometry(), kLaptop);
    QCOMPARE(screens[1]->geometry(), kProjector);
}

void HostScreenTest::init()
{
    loadNumberedBank(9);
    sound_ = std::make_unique<RecordingSound>();
    form_ = std::make_unique<Form1>(*sound_);
    form_->Show();
    QVERIFY(QTest::qWaitForWindowExposed(window()));
}

void HostScreenTest::screensAreChosen_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("primary");
    QTest::addColumn<int>("requested");
    QTest::addColumn<int>("board"); // -1: one screen, nothing chosen
    QTest::addColumn<int>("console");
    // clang-format off
    QTest::newRow("one screen")                 << 1 << 0 << 0 << -1 << -1;
    QTest::newRow("one screen, 2 asked for")    << 1 << 0 << 2 << -1 << -1;
    QTest::newRow("two, board on the other")    << 2 << 0 << 0 <<  1 <<  0;
    QTest::newRow("two, primary second")        << 2 << 1 << 0 <<  0 <<  1;
    QTest::newRow("two, board on the primary")  << 2 << 0 << 1 <<  0 <<  1;
    QTest::newRow("two, board on screen 2")     << 2 << 0 << 2 <<  1 <<  0;
    QTest::newRow("two, screen 3 is not there") << 2 << 0 << 3 <<  1 <<  0;
    QTest::newRow("three, default")             << 3 << 0 << 0 <<  1 <<  0;
    QTest::newRow("three, board on screen 3")   << 3 << 0 << 3 <<  2 <<  0;
    QTest::newRow("three, board on primary 2")  << 3 << 1 << 2 <<  1 <<  0;
    // clang-format on
}

// Rule: the board takes the projector (by default the first screen that is not the primary
// one), the console the primary screen unless the board took it.
void HostScreenTest::screensAreChosen()
{
    QFETCH(int, count);
    QFETCH(int, primary);
    QFETCH(int, requested);
    QFETCH(int, board);
    QFETCH(int, console);
    const std::optional<ScreenChoice> choice = chooseScreens(count, primary, requested);
    QCOMPARE(choice.has_value(), board >= 0);
    if (choice) {
        QCOMPARE(choice->board, board);
        QCOMPARE(choice->console, console);
    }
}

void HostScreenTest::theCommandLineChooses_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("open");
    QTest::addColumn<int>("boardScreen");
    QTest::addColumn<QString>("error");
    const QString bad =
        QStringLiteral("после --board-screen ожидается номер экрана от 1 до 16, а стоит «%1»");
    // clang-format off
    QTest::newRow("nothing")      << QStringList{}                 << false << 0 << "";
    QTest::newRow("host screen")  << QStringList{"--host-screen"}  << true  << 0 << "";
    QTest::newRow("board screen") << QStringList{"--host-screen", "--board-screen", "2"}
                                  << true << 2 << "";
    QTest::newRow("with =")       << QStringList{"--board-screen=3", "--host-screen"}
                                  << true << 3 << "";
    QTest::newRow("board alone")  << QStringList{"--board-screen", "1"} << false << 1 << "";
    QTest::newRow("no number")    << QStringList{"--board-screen"} << false << 0
                                  << "параметру «--board-screen» нужно значение N";
    QTest::newRow("zero")         << QStringList{"--board-screen", "0"}   << false << 0
                                  << bad.arg("0");
    QTest::newRow("too many")     << QStringList{"--board-screen=17"}     << false << 0
                                  << bad.arg("17");
    QTest::newRow("a word")       << QStringList{"--board-screen", "два"} << false << 0
                                  << bad.arg("два");
    QTest::newRow("a sign")       << QStringList{"--board-screen", "+2"}  << false << 0
                                  << bad.arg("+2");
    QTest::newRow("empty")        << QStringList{"--board-screen="}       << false << 0
                                  << bad.arg("");
    // clang-format on
}

// Rule: the console's options come from the program's table of options, and a screen
// number that is not one is a usage fault.
void HostScreenTest::theCommandLineChooses()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, open);
    QFETCH(int, boardScreen);
    QFETCH(QString, error);
    command_line::Parsed parsed = command_line::parse(arguments);
    const HostScreenOptions options = readHostScreenOptions(parsed);
    QCOMPARE(parsed.error, error);
    if (error.isEmpty()) {
        QCOMPARE(options.open, open);
        QCOMPARE(options.boardScreen, boardScreen);
    }
}

void HostScreenTest::theBoardGoesFullScreenOnTheProjector_data()
{
    QTest::addColumn<int>("requested");
    QTest::addColumn<QRect>("board");
    QTest::addColumn<QRect>("console");
    QTest::newRow("default") << 0 << kProjector << kLaptop;
    QTest::newRow("--board-screen 2") << 2 << kProjector << kLaptop;
    QTest::newRow("--board-screen 1") << 1 << kLaptop << kProjector;
}

// Rule: with two screens the board is full screen on its screen and the console fills the
// other, and the game is the same game.
void HostScreenTest::theBoardGoesFullScreenOnTheProjector()
{
    QFETCH(int, requested);
    QFETCH(QRect, board);
    QFETCH(QRect, console);
    form_->Command2_Click();
    QCOMPARE(window()->canvas()->pictureBox(), QSize(760, 328));
    HostScreen host(*form_, requested);
    host.open();
    // The question's picture is made for the board full screen from the moment it is sent
    // there, before it is there.
    const QSize box = window()->canvas()->pictureBox();
    QVERIFY(box != QSize(760, 328));
    QTRY_VERIFY(window()->isFullScreen());
    QTRY_COMPARE(window()->geometry(), board);
    QCOMPARE(window()->canvas()->pictureBox(), box);
    QTRY_VERIFY(host.console().isMaximized());
    QTRY_VERIFY(console.contains(host.console().geometry()));
    QCOMPARE(host.console().screen()->geometry(), console);
    // Each keeps a size of its own to come back to, never its screen's: the board its
    // designed one.
    QCOMPARE(window()->normalGeometry().width(), 934);
    QVERIFY(host.console().normalGeometry().width() < console.width());
    QCOMPARE(boardChild<QLabel>(*form_, control::questionStrip)->text(), QStringLiteral("Q2"));
    QVERIFY(form_->controls().timerRunning());
    QCOMPARE(placementNotice(host.console()), QString());
}

void HostScreenTest::aLateMoveIsPutRight_data()
{
    QTest::addColumn<bool>("console"); // the window moved: the console, or else the board
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QRect>("place");
    QTest::addColumn<int>("state");
    const int normal = Qt::WindowNoState;
    QTest::newRow("the console dragged onto the projector")
        << true << kProjector << QRect(1400, 100, 1000, 700) << normal;
    QTest::newRow("the console maximised on the projector")
        << true << kProjector << kProjector << int(Qt::WindowMaximized);
    QTest::newRow("the console half over the projector")
        << true << kLaptop << QRect(900, 50, 1000, 700) << normal;
    QTest::newRow("the board full screen on the laptop")
        << false << kLaptop << kLaptop << int(Qt::WindowFullScreen);
}

// Rule: after the windows are in place, a window manager's late move or the host's own hand
// never leaves the console on the projector, nor the board full screen over the console:
// both are put back, and the host has nothing to be told.
void HostScreenTest::aLateMoveIsPutRight()
{
    QFETCH(bool, console);
    QFETCH(QRect, screen);
    QFETCH(QRect, place);
    QFETCH(int, state);
    HostScreen host(*form_, 0);
    host.open();
    QTRY_VERIFY_WITH_TIMEOUT(window()->isFullScreen() && window()->geometry() == kProjector,
                             kHangMs);
    QTRY_VERIFY_WITH_TIMEOUT(
        host.console().isMaximized() && kLaptop.contains(host.console().geometry()), kHangMs);
    QWidget& moved = console ? static_cast<QWidget&>(host.console()) : *window();
    moveWindow(moved, screen, place, Qt::WindowState(state));
    QTRY_VERIFY_WITH_TIMEOUT(window()->isFullScreen() && window()->geometry() == kProjector,
                             kHangMs);
    QTRY_VERIFY_WITH_TIMEOUT(
        host.console().isMaximized() && kLaptop.contains(host.console().geometry()), kHangMs);
    QCOMPARE(placementNotice(host.console()), QString());
}

void HostScreenTest::aWindowThatWillNotGoIsLeftSafe_data()
{
    QTest::addColumn<bool>("console"); // the window held: the console, or else the board
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QRect>("place");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("notice");
    QTest::newRow("the console held on the projector")
        << true << kProjector << kProjector << int(Qt::WindowMaximized)
        << QStringLiteral("Пульт не уходит с проектора: он свёрнут, чтобы зал не видел ответов. "
                          "Разверните его на экране ноутбука.");
    QTest::newRow("the board held full screen on the laptop")
        << false << kLaptop << kLaptop << int(Qt::WindowFullScreen)
        << QStringLiteral("Табло не встаёт во весь экран на проектор: оно оставлено обычным "
                          "окном. Перетащите его на проектор и нажмите F11.");
}

// Rule: where a window manager will not let a window go where it belongs, the console is
// taken off the projector (minimised), the board is never left full screen over the console,
// and the host is told on the console what to do.
void HostScreenTest::aWindowThatWillNotGoIsLeftSafe()
{
    QFETCH(bool, console);
    QFETCH(QRect, screen);
    QFETCH(QRect, place);
    QFETCH(int, state);
    QFETCH(QString, notice);
    HostScreen host(*form_, 0);
    QWidget& held = console ? static_cast<QWidget&>(host.console()) : *window();
    StubbornWindowManager manager(held, screen, place, Qt::WindowState(state));
    host.open();
    // The notice comes once the window is left where it is safe.
    QTRY_COMPARE_WITH_TIMEOUT(placementNotice(host.console()), notice, kHangMs);
    if (console) {
        QVERIFY(host.console().isMinimized());
        QTRY_VERIFY_WITH_TIMEOUT(window()->isFullScreen() && window()->geometry() == kProjector,
                                 kHangMs);
    } else {
        QVERIFY(window()->isVisible() && !window()->isFullScreen());
        QTRY_VERIFY_WITH_TIMEOUT(
            host.console().isMaximized() && kLaptop.contains(host.console().geometry()), kHangMs);
    }
}

// Rule: F12 in the board opens the console and places the windows; closing the console hides
// it and the game goes on; F12 brings it back, showing the game as it is now.
void HostScreenTest::f12OpensTheConsoleAndClosingOnlyHidesIt()
{
    HostScreen host(*form_, 0);
    QVERIFY(!host.console().isVisible());
    window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window()));
    QTest::keyClick(window(), Qt::Key_F12);
    QTRY_VERIFY(host.console().isVisible());
    QTRY_VERIFY(window()->isFullScreen());

    QVERIFY(host.console().close());
    QVERIFY(!host.console().isVisible());
    QVERIFY(window()->isVisible());
    QVERIFY(form_->controls().click(control::number4));
    QCOMPARE(boardChild<QLabel>(*form_, control::questionStrip)->text(), QStringLiteral("Q4"));

    window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window()));
    QTest::keyClick(window(), Qt::Key_F12);
    QTRY_VERIFY(host.console().isVisible());
    QCOMPARE(host.console().findChild<QPlainTextEdit*>("question")->toPlainText(),
             QStringLiteral("Q4"));
}

int main(int argc, char** argv)
{
    QTemporaryDir dir;
    if (!dir.isValid())
        qFatal("no temporary folder");
    useOffscreenScreens(dir, {{"Laptop", kLaptop}, {"Projector", kProjector}});

    QApplication app(argc, argv);
    HostScreenTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_host_screen.moc"
