#include "console/screen_placement.h"

#include "board/board_window.h"
#include "console/outputs_probe.h"
#include "console/screen_choice.h"
#include "console/wm_full_screen.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace {

constexpr int kScreensSettleMs = 300;
// The window manager's answers are waited for, each as it is reported; these bounds are only
// for one that never answers, far beyond a busy machine's slowness. How long it is given to
// move a window onto its screen and show it there (and make a window to be maximised the
// active one) before the state is asked for all the same:
constexpr int kMoveMs = 5000;
// and to put a window in the state asked for, before it is put right:
constexpr int kLookMs = 15000;
// How many times a window is shown anew where it belongs before the placement gives up.
constexpr int kCorrections = 2;
// How long a window manager's reports must have stopped before what stands is taken as its
// last word: a move, a resize and a state come one by one.
constexpr int kQuietMs = 500;
// How far into a screen a window must reach to be seen there: a frame's edge that a window
// manager lets spill past its screen's border is not.
constexpr int kReachPx = 32;

// What the host is told when a window will not stay where it belongs.
const char* const kBoardTrouble =
    "Табло не встаёт во весь экран на проектор: оно оставлено обычным окном. Перетащите его "
    "на проектор и нажмите F11.";
const char* const kBoardHidden =
    "Табло не встаёт во весь экран на проектор: оно свёрнуто, чтобы не закрывать пульт. "
    "Разверните его, перетащите на проектор и нажмите F11.";
const char* const kConsoleTrouble =
    "Пульт не уходит с проектора: он свёрнут, чтобы зал не видел ответов. Разверните его на "
    "экране ноутбука.";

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

// The screen the window system has the window on, as Qt learns it from the window system's
// reports: where the client knows positions, the one under the middle of the window as last
// reported. Not the one under the widget's own geometry: when a window manager moves a
// window without resizing it and sends no synthetic configure (xfwm4 without its
// compositor), Qt learns the window's new place and screen but the widget keeps its old
// place.
QScreen* shownOn(const QWidget& window)
{
    return window.windowHandle() ? window.windowHandle()->screen() : nullptr;
}

// Whether the window is full screen as it was last asked to be, or as the window manager has it.
bool fullScreen(const QWidget& window)
{
    return holds(window, Qt::WindowFullScreen) || wmHasFullScreen(window);
}

// Whether any of the window that the class could read is on the screen.
bool reaches(const QWidget& window, const QScreen& screen)
{
    if (!clientPlacesWindows())
        return shownOn(window) == &screen;
    const QRect common = window.frameGeometry().intersected(screen.geometry());
    return common.width() > kReachPx && common.height() > kReachPx;
}

// Whether the window system has the window on the screen in the state: full screen covers
// the screen but for nothing a panel could take.
bool inPlace(const QWidget& window, const QScreen& screen, Qt::WindowState state)
{
    const QWindow* handle = window.windowHandle();
    if (!handle || !window.isVisible() || shownOn(window) != &screen ||
        !(handle->windowStates() & state))
        return false;
    if (state != Qt::WindowFullScreen)
        return true;
    const QRect covered = clientPlacesWindows() ? window.geometry()
                                                : QRect(screen.geometry().topLeft(), window.size());
    return covered.contains(screen.availableGeometry());
}

// The window's own size, kept inside the screen's free area, centred on it: never the
// screen's size, which mutter and marco take for a request to cover the whole monitor.
QRect placeOn(const QWidget& window, const QScreen& screen)
{
    const QRect area = screen.availableGeometry();
    const QSize own =
        window.normalGeometry().isValid() ? window.normalGeometry().size() : window.size();
    QRect place(QPoint(), own.boundedTo(area.size() * 9 / 10));
    place.moveCenter(area.center());
    return place;
}

} // namespace

bool clientPlacesWindows()
{
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

ScreenPlacement::ScreenPlacement(BoardWindow& board, QWidget& console, int requestedBoardScreen)
    : board_(board), console_(console), requested_(requestedBoardScreen)
{
    settle_.setSingleShot(true);
    settle_.setInterval(kScreensSettleMs);
    connect(&settle_, &QTimer::timeout, this, &ScreenPlacement::place);
    guard_.setSingleShot(true);
    guard_.setInterval(kQuietMs);
    connect(&guard_, &QTimer::timeout, this, &ScreenPlacement::guard);
    for (Move* move : {&boardMove_, &consoleMove_}) {
        move->window = move == &boardMove_ ? static_cast<QWidget*>(&board_) : &console_;
        move->wait.setSingleShot(true);
        connect(&move->wait, &QTimer::timeout, this, [this, move] { timedOut(*move); });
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
        askForOutputsAnew();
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

// Everything the window system reports of a window's place: Qt reports a window's position,
// size, screen and state only as the window system has them; and that it is shown (exposed)
// and made the active window.
void ScreenPlacement::followMoves(Move& move)
{
    QWindow* handle = handleOf(*move.window);
    if (!handle)
        return;
    handle->installEventFilter(this);
    const auto moved = [this, &move] { changed(move); };
    connect(handle, &QWindow::activeChanged, this, moved);
    connect(handle, &QWindow::xChanged, this, moved);
    connect(handle, &QWindow::yChanged, this, moved);
    connect(handle, &QWindow::widthChanged, this, moved);
    connect(handle, &QWindow::heightChanged, this, moved);
    connect(handle, &QWindow::windowStateChanged, this, moved);
    connect(handle, &QWindow::screenChanged, this, moved);
    connect(handle, &QWindow::visibleChanged, this, moved);
}

bool ScreenPlacement::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Expose)
        for (Move* move : {&boardMove_, &consoleMove_})
            if (move->window->windowHandle() == watched)
                changed(*move);
    return false;
}

// What the window system reports of a window, taken by where the window is on its way: a
// move is over once the window is reported on its screen, a window on its screen gets its
// state once it is shown there, a state asked for is looked at, and what stands where it
// must not is looked at again once the window manager's burst of reports is over.
void ScreenPlacement::changed(Move& move)
{
    switch (move.phase) {
    case Phase::Moving:
        if (move.screen &&
            move.screen->geometry().contains(move.window->windowHandle()->position()))
            move.phase = Phase::Settling;
        check(move);
        break;
    case Phase::Settling: check(move); break;
    case Phase::Looking: look(move); break;
    case Phase::Placed:
    case Phase::GivenUp: guard_.start(); break;
    default: break;
    }
}

void ScreenPlacement::place()
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.isEmpty())
        return;
    boardMove_.corrections = consoleMove_.corrections = 0;
    const int primary = int(screens.indexOf(QGuiApplication::primaryScreen()));
    if (const std::optional<ScreenChoice> choice =
            chooseScreens(int(screens.size()), primary, requested_)) {
        boardOnProjector_ = true;
        putOn(boardMove_, screens[choice->board], Qt::WindowFullScreen);
        putOn(consoleMove_, screens[choice->console], Qt::WindowMaximized);
        return;
    }
    for (Move* move : {&boardMove_, &consoleMove_}) {
        move->wait.stop();
        move->phase = Phase::Free;
        tell(*move, QString());
    }
    // A board left for the placement to show opens as designed where there is one screen.
    if (!board_.isVisible() && !boardOnProjector_)
        board_.show();
    if (boardOnProjector_) {
        // The projector has gone: the board comes back as the window it opened as. Under
        // Wayland it opens anew for that: a window that only leaves full screen is put back
        // where it was (mutter and KWin both), and that was on the screen that has gone,
        // while a window shown anew goes on a screen there is.
        boardOnProjector_ = false;
        board_.expectFullScreenOn(nullptr);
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
    if (holds(window, state) && window.screen() == screen && move.screen == screen &&
        move.phase != Phase::Free)
        return;
    move.wait.stop();
    if (holds(window, Qt::WindowFullScreen) || holds(window, Qt::WindowMaximized))
        window.showNormal();
    move.screen = screen;
    move.state = state;
    // The board's pictures are made for the projector while the board is still on its way.
    if (move.window == &board_ && state == Qt::WindowFullScreen)
        board_.expectFullScreenOn(screen);
    if (QWindow* handle = window.windowHandle())
        handle->setScreen(screen);
    // A window not shown yet is shown in its state at once, where it is put: so it maps on its
    // screen in that state from its first frame, which no window system gets wrong. It asks
    // for that place even when it has it already: a window that asks for none is placed by
    // the window manager's own rule.
    const bool elsewhere =
        clientPlacesWindows() && !screen->geometry().contains(window.frameGeometry());
    if (elsewhere || (clientPlacesWindows() && !window.isVisible()))
        window.setGeometry(placeOn(window, *screen));
    move.phase = elsewhere && window.isVisible() ? Phase::Moving : Phase::Settling;
    move.wait.start(kMoveMs);
    check(move);
}

// A window manager that has not answered in the time it is given: a window on its way gets
// its state all the same, and a state that has not come is put right.
void ScreenPlacement::timedOut(Move& move)
{
    if (move.phase == Phase::Moving || move.phase == Phase::Settling) {
        arrive(move);
    } else if (move.phase == Phase::Looking) {
        look(move);
        if (move.phase == Phase::Looking)
            putRight(move);
    }
}

// A state is asked for once the window is on its screen and shown there. A window to be
// maximised is also given the time to be made the active one: mutter (GNOME on Wayland)
// sends the activation of a newly shown window with the size the window had, and a
// maximise still on its way then ends at that size.
void ScreenPlacement::check(Move& move)
{
    if (move.phase != Phase::Moving && move.phase != Phase::Settling)
        return;
    const QWindow* handle = move.window->windowHandle();
    const bool active = move.state != Qt::WindowMaximized || (handle && handle->isActive());
    const bool shown = move.window->isVisible();
    if (!shown || (move.phase == Phase::Settling && handle && handle->isExposed() && active))
        arrive(move);
}

void ScreenPlacement::arrive(Move& move)
{
    QWidget& window = *move.window;
    if (move.state == Qt::WindowFullScreen)
        window.showFullScreen();
    else
        window.showMaximized();
    window.update();
    move.phase = Phase::Looking;
    move.wait.start(kLookMs);
    look(move);
}

// Looks at the window as the window system has it after a placement: in place it stays
// watched; anywhere else it is waited for, and put right once the window manager has had
// its last word where it must not stand, or has not answered in the time it is given.
void ScreenPlacement::look(Move& move)
{
    if (move.screen && inPlace(*move.window, *move.screen, move.state)) {
        move.wait.stop();
        move.phase = Phase::Placed;
        tell(move, QString());
        guard();
    } else if (mustNotStand(move)) {
        guard_.start();
    }
}

// What a window manager did late, or the host by hand, is looked at once it is over; what
// must not stand is put right, and a window given up on that has come into place is watched
// as placed again.
void ScreenPlacement::guard()
{
    // Screens that change move windows too: the placement that follows them decides.
    if (settle_.isActive())
        return;
    for (Move* move : {&boardMove_, &consoleMove_}) {
        if ((move->phase != Phase::Placed && move->phase != Phase::GivenUp &&
             move->phase != Phase::Looking) ||
            !move->screen)
            continue;
        if (mustNotStand(*move) || keptFullScreen(*move)) {
            putRight(*move);
        } else if (move->phase == Phase::GivenUp && move->screen &&
                   inPlace(*move->window, *move->screen, move->state)) {
            move->phase = Phase::Placed;
            tell(*move, QString());
        }
    }
}

// A board given up on that the window system still has full screen.
bool ScreenPlacement::keptFullScreen(const Move& move) const
{
    return &move == &boardMove_ && move.phase == Phase::GivenUp && move.screen &&
           !inPlace(*move.window, *move.screen, move.state) && fullScreen(*move.window) &&
           !move.window->isMinimized();
}

// The console on the board's screen, or the board full screen on the console's.
bool ScreenPlacement::mustNotStand(const Move& move) const
{
    const QWidget& window = *move.window;
    if (!boardOnProjector_ || !window.isVisible() || window.isMinimized())
        return false;
    if (&move == &consoleMove_)
        return boardMove_.screen && reaches(window, *boardMove_.screen);
    return holds(window, Qt::WindowFullScreen) && consoleMove_.screen &&
           shownOn(window) == consoleMove_.screen;
}

void ScreenPlacement::putRight(Move& move)
{
    if (!move.screen || settle_.isActive())
        return;
    move.wait.stop();
    if (move.phase == Phase::GivenUp || move.corrections >= kCorrections) {
        giveUp(move);
        return;
    }
    ++move.corrections;
    reshow(move);
}

// Shows the window anew, mapped on its screen in its state from the start: the way of
// placing a window that window managers honour most.
void ScreenPlacement::reshow(Move& move)
{
    QWidget& window = *move.window;
    // What the window system reports on the way is the program's own doing.
    move.wait.stop();
    move.phase = Phase::Free;
    window.hide();
    window.setWindowState(Qt::WindowNoState);
    if (QWindow* handle = window.windowHandle())
        handle->setScreen(move.screen);
    if (clientPlacesWindows())
        window.setGeometry(placeOn(window, *move.screen));
    arrive(move);
}

// Leaves the window where it is safe: the board never full screen over the console, the
// console never on the board's screen; and tells the host.
void ScreenPlacement::giveUp(Move& move)
{
    move.wait.stop();
    const bool again = move.phase == Phase::GivenUp;
    move.phase = Phase::GivenUp;
    QWidget& window = *move.window;
    if (&move == &boardMove_) {
        if (!inPlace(window, *move.screen, move.state)) {
            board_.expectFullScreenOn(nullptr);
            tell(move, QString::fromUtf8(kBoardTrouble));
            leaveFullScreen(window, again);
        }
    } else if (boardMove_.screen && reaches(window, *boardMove_.screen)) {
        window.showMinimized();
        tell(move, QString::fromUtf8(kConsoleTrouble));
    }
}

// A board that is not where it belongs is never left full screen: it asks to leave full
// screen, and once the window manager has answered and keeps it full screen all the same
// (xfwm4 does, when it knows of no projector), it is minimised. Whichever screen Qt takes the
// window for is no proof: a window manager that moves a window without telling leaves Qt a
// stale place.
void ScreenPlacement::leaveFullScreen(QWidget& window, bool keptFullScreen)
{
    if (!fullScreen(window))
        return;
    if (keptFullScreen) {
        window.showMinimized();
        tell(boardMove_, QString::fromUtf8(kBoardHidden));
        return;
    }
    window.showNormal();
    // Smaller than the console's screen: a window of a screen's size is full screen to some
    // window managers.
    if (clientPlacesWindows() && consoleMove_.screen)
        window.setGeometry(placeOn(window, *consoleMove_.screen));
    // The window manager's answer is looked at once its reports are over, or at once if it
    // sends none.
    guard_.start();
}

void ScreenPlacement::tell(Move& move, const QString& text)
{
    if (move.trouble == text)
        return;
    move.trouble = text;
    QStringList troubles;
    for (const Move* each : {&boardMove_, &consoleMove_})
        if (!each->trouble.isEmpty())
            troubles << each->trouble;
    emit trouble(troubles.join(QLatin1Char('\n')));
}
