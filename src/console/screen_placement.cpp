#include "console/screen_placement.h"

#include "board/board_window.h"
#include "console/screen_choice.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

namespace {

constexpr int kSettleMs = 300;

// Tells the window system which screen a window belongs on before its state changes, so
// that full screen and maximised fill that screen.
void moveTo(QWidget& window, QScreen* screen, const QRect& geometry)
{
    if (QWindow* handle = window.windowHandle())
        handle->setScreen(screen);
    window.setGeometry(geometry);
}

} // namespace

ScreenPlacement::ScreenPlacement(BoardWindow& board, QWidget& console, int requestedBoardScreen)
    : board_(board), console_(console), requested_(requestedBoardScreen)
{
    settle_.setSingleShot(true);
    settle_.setInterval(kSettleMs);
    connect(&settle_, &QTimer::timeout, this, &ScreenPlacement::place);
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
    }
    place();
}

void ScreenPlacement::follow(QScreen* screen)
{
    connect(screen, &QScreen::geometryChanged, &settle_, qOverload<>(&QTimer::start));
}

void ScreenPlacement::place()
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.isEmpty())
        return;
    const int primary = int(screens.indexOf(QGuiApplication::primaryScreen()));
    if (const std::optional<ScreenChoice> choice =
            chooseScreens(int(screens.size()), primary, requested_)) {
        putFullScreen(board_, screens[choice->board]);
        putMaximised(console_, screens[choice->console]);
        boardOnProjector_ = true;
        return;
    }
    if (boardOnProjector_) {
        // The projector has gone: the board comes back as the window it opened as.
        boardOnProjector_ = false;
        board_.showNormal();
        board_.placeAsDesigned(screens.first()->geometry().topLeft());
    }
}

void ScreenPlacement::putFullScreen(QWidget& window, QScreen* screen)
{
    if (window.isFullScreen() && window.screen() == screen)
        return;
    if (window.isFullScreen())
        window.showNormal();
    moveTo(window, screen, screen->geometry());
    window.showFullScreen();
}

void ScreenPlacement::putMaximised(QWidget& window, QScreen* screen)
{
    if (window.isMaximized() && window.screen() == screen)
        return;
    if (window.isMaximized() || window.isFullScreen())
        window.showNormal();
    moveTo(window, screen, screen->availableGeometry());
    window.showMaximized();
}
