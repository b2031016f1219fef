#include "console/screen_placement.h"

#include "board/board_window.h"
#include "console/screen_choice.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace {

constexpr int kSettleMs = 300;
// How long a window manager is given to move a window onto its screen before the state is
// asked for all the same: 50 looks, 20 ms apart.
constexpr int kWaitStepMs = 20;
constexpr int kWaitSteps = 50;
// How long a window to be maximised is given to become the active one: 25 looks.
constexpr int kActiveSteps = 25;

// Whether a client places its own windows. Under Wayland it does not: the compositor ignores
// positions, and a window goes to an output only as full screen on that output.
bool clientPlacesWindows()
{
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

// The window's handle in the window system, made now if the window has not been shown yet.
QWindow* handleOf(QWidget& window)
{
    window.winId();
    return window.windowHandle();
}

bool holds(const QWidget& window, Qt::WindowState state)
{
    return (window.windowState() & state) != 0;
}

// The window's own size, kept inside the screen's free area, centred on it: never the
// screen's size, which mutter and marco take for a request to cover the whole monitor.
QRect placeOn(const QWidget& window, const QScreen& screen)
{
    const QRect area = screen.availableGeometry();
    QRect place(QPoint(), window.size().boundedTo(area.size() * 9 / 10));
    place.moveCenter(area.center());
    return place;
}

} // namespace

ScreenPlacement::ScreenPlacement(BoardWindow& board, QWidget& console, int requestedBoardScreen)
    : board_(board), console_(console), requested_(requestedBoardScreen)
{
    settle_.setSingleShot(true);
    settle_.setInterval(kSettleMs);
    connect(&settle_, &QTimer::timeout, this, &ScreenPlacement::place);
    for (Move* move : {&boardMove_, &consoleMove_}) {
        move->window = move == &boardMove_ ? static_cast<QWidget*>(&board_) : &console_;
        move->wait.setInterval(kWaitStepMs);
        connect(&move->wait, &QTimer::timeout, this, [this, move] {
            ++move->waited;
            check(*move);
        });
    }
}

void ScreenPlacement::start()
{
    if (!following_) {
        following_ = true;
        auto* app = qGuiApp;
        connect(app, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
            follow(screen);
            settle_.start();
        });
        connect(app, &QGuiApplication::screenRemoved, &settle_, qOverload<>(&QTimer::start));
        connect(app, &QGuiApplication::primaryScreenChanged, &settle_, qOverload<>(&QTimer::start));
        for (QScreen* screen : QGuiApplication::screens())
            follow(screen);
        repaintOnChanges(board_);
        repaintOnChanges(console_);
        followMoves(boardMove_);
        followMoves(consoleMove_);
    }
    place();
}

void ScreenPlacement::follow(QScreen* screen)
{
    connect(screen, &QScreen::geometryChanged, &settle_, qOverload<>(&QTimer::start));
}

// Repaints the whole window whenever the window system changes its state or its screen.
// Under xdg-shell (GNOME's and KDE's Wayland sessions) a new state takes effect only with the
// window's next commit, and when the size stays the same Qt acknowledges the compositor's
// change without committing a new picture: the change waits, or parts the old picture did not
// cover stay black, until something repaints. On X11 the repaint costs one frame.
void ScreenPlacement::repaintOnChanges(QWidget& window)
{
    QWindow* handle = handleOf(window);
    if (!handle)
        return;
    const auto repaint = [&window] { window.update(); };
    connect(handle, &QWindow::windowStateChanged, &window, repaint, Qt::QueuedConnection);
    connect(handle, &QWindow::screenChanged, &window, repaint, Qt::QueuedConnection);
}

// A move is over when the window system reports the window on its screen: Qt reports a
// window's position only as the window system has it.
void ScreenPlacement::followMoves(Move& move)
{
    QWindow* handle = handleOf(*move.window);
    if (!handle)
        return;
    const auto moved = [this, &move, handle] {
        if (move.moving && move.screen && move.screen->geometry().contains(handle->position())) {
            move.moving = false;
            check(move);
        }
    };
    connect(handle, &QWindow::xChanged, this, moved);
    connect(handle, &QWindow::yChanged, this, moved);
}

void ScreenPlacement::place()
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.isEmpty())
        return;
    const int primary = int(screens.indexOf(QGuiApplication::primaryScreen()));
    if (const std::optional<ScreenChoice> choice =
            chooseScreens(int(screens.size()), primary, requested_)) {
        putOn(boardMove_, screens[choice->board], Qt::WindowFullScreen);
        putOn(consoleMove_, screens[choice->console], Qt::WindowMaximized);
        boardOnProjector_ = true;
        return;
    }
    if (boardOnProjector_) {
        // The projector has gone: the board comes back as the window it opened as. Under
        // Wayland it opens anew for that: a window that only leaves full screen is put back
        // where it was (mutter and KWin both), and that was on the screen that has gone,
        // while a window shown anew goes on a screen there is.
        boardOnProjector_ = false;
        boardMove_.wait.stop();
        board_.showNormal();
        if (!clientPlacesWindows())
            board_.hide();
        board_.placeAsDesigned(screens.first()->geometry().topLeft());
        board_.show();
    }
}

// Tells the window system the window's screen, then moves it there where the client may (at
// its own size), and asks for the state once it is there. xfwm4 makes a window full screen
// on the monitor it is on when the request comes: a move still on its way is too late.
void ScreenPlacement::putOn(Move& move, QScreen* screen, Qt::WindowState state)
{
    QWidget& window = *move.window;
    if (holds(window, state) && window.screen() == screen)
        return;
    move.wait.stop();
    if (holds(window, Qt::WindowFullScreen) || holds(window, Qt::WindowMaximized))
        window.showNormal();
    move.screen = screen;
    move.state = state;
    move.waited = 0;
    if (QWindow* handle = window.windowHandle())
        handle->setScreen(screen);
    // A window not shown yet is shown in its state at once, where it is put: so it maps on its
    // screen in that state from its first frame, which no window system gets wrong.
    const bool elsewhere =
        clientPlacesWindows() && !screen->geometry().contains(window.frameGeometry());
    if (elsewhere)
        window.setGeometry(placeOn(window, *screen));
    move.moving = elsewhere && window.isVisible();
    move.wait.start();
    check(move);
}

// A state is asked for once the window is on its screen and shown there. A window to be
// maximised is also given the time to be made the active one: mutter (GNOME on Wayland)
// sends the activation of a newly shown window with the size the window had, and a
// maximise still on its way then ends at that size.
void ScreenPlacement::check(Move& move)
{
    if (!move.wait.isActive())
        return;
    const QWindow* handle = move.window->windowHandle();
    const bool settled = move.state != Qt::WindowMaximized || (handle && handle->isActive()) ||
                         move.waited >= kActiveSteps;
    const bool shown = move.window->isVisible();
    const bool ready = !shown || (!move.moving && handle && handle->isExposed() && settled);
    if (ready || move.waited >= kWaitSteps)
        arrive(move);
}

void ScreenPlacement::arrive(Move& move)
{
    move.wait.stop();
    move.moving = false;
    QWidget& window = *move.window;
    if (move.state == Qt::WindowFullScreen)
        window.showFullScreen();
    else
        window.showMaximized();
    window.update();
}
