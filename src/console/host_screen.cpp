#include "console/host_screen.h"

#include "board/board_window.h"
#include "board/form1.h"
#include "board/key_shortcuts.h"
#include "console/host_console.h"
#include "console/screen_placement.h"
#include "files/warning.h"
#include "hostkeys/host_keys.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>

namespace {

// An ordinary window with one screen: large, but inside the screen.
constexpr QSize kConsoleSize(1000, 760);

} // namespace

HostScreen::HostScreen(Form1& board, int boardScreen, HostActions actions)
    : board_(board), boardScreen_(boardScreen), actions_(std::move(actions))
{
    // In either window: in the console's own, F12 only brings it to the front.
    for (QShortcut* key : bindKeys(
             board.controls().window(), hostkeys::keysThat(hostkeys::Does::OpenConsole),
             [this] { open(); }, Qt::ApplicationShortcut))
        openKeys_.emplace_back(key);
}

HostScreen::~HostScreen() = default;

HostConsole& HostScreen::console()
{
    if (!console_) {
        console_ = std::make_unique<HostConsole>(board_, actions_);
        const QSize available = QGuiApplication::primaryScreen()->availableSize();
        console_->resize(kConsoleSize.boundedTo(available * 9 / 10));
        placement_ =
            std::make_unique<ScreenPlacement>(*board_.controls().window(), *console_, boardScreen_);
        QObject::connect(placement_.get(), &ScreenPlacement::trouble, console_.get(),
                         [this](const QString& text) { tellPlacement(text); });
        for (const auto& made : whenMade_)
            made(*console_);
    }
    return *console_;
}

void HostScreen::whenConsoleMade(std::function<void(HostConsole&)> made)
{
    if (console_)
        made(*console_);
    whenMade_.push_back(std::move(made));
}

void HostScreen::open()
{
    // Placed before it is shown: with two screens it opens maximised on its own.
    HostConsole& window = console();
    placement_->start();
    window.show();
    window.raise();
    window.activateWindow();
}

// The console's last line, made the first time there is something to tell: a window the
// placement could not put where it belongs, and what the host can do.
void HostScreen::tellPlacement(const QString& text)
{
    if (!placementNotice_ && text.isEmpty())
        return;
    if (!placementNotice_) {
        placementNotice_ = new QLabel(console_.get());
        placementNotice_->setObjectName(QStringLiteral("placement"));
        placementNotice_->setAccessibleName(QStringLiteral("Размещение окон"));
        placementNotice_->setTextFormat(Qt::PlainText);
        placementNotice_->setWordWrap(true);
        console_->statusBar()->addWidget(placementNotice_, 1);
    }
    placementNotice_->setText(text);
    // And where the program was started from, for a host who looks there.
    if (!text.isEmpty())
        files::warn(text);
    console_->statusBar()->setVisible(!text.isEmpty());
}

void HostScreen::refresh()
{
    if (console_)
        console_->refresh();
}
