#include "keys/key_router.h"

#include "board/board_canvas.h"
#include "board/board_window.h"
#include "board/controls.h"
#include "board/help_card.h"
#include "keys/key_help.h"

#include <QApplication>
#include <QKeyEvent>

#include <algorithm>

using keys::Action;

KeyRouter::KeyRouter(BoardControls& controls, QObject* parent)
    : QObject(parent), controls_(controls),
      card_(new HelpCard(controls.window()->canvas(), keys::helpTitle(), keys::helpRows(false)))
{
    started_.start();
    clock_ = [this] { return started_.elapsed(); };
}

KeyRouter::~KeyRouter() = default;

void KeyRouter::install(QWidget* window)
{
    if (windows_.empty())
        qApp->installEventFilter(this);
    windows_.emplace_back(window);
}

void KeyRouter::setUndo(std::function<void()> undo)
{
    undo_ = std::move(undo);
    card_->setRows(keys::helpRows(bool(undo_)));
}

void KeyRouter::setClock(Clock clock) { clock_ = std::move(clock); }

// Key events reach the application's filter once for the platform window, then for each
// widget they are offered to, the one in focus first. Only widgets are looked at, so each key
// is judged once: a key of the board goes no further than the first.
bool KeyRouter::serves(QObject* receiver) const
{
    const auto* widget = qobject_cast<QWidget*>(receiver);
    if (!widget)
        return false;
    const QWidget* window = widget->window();
    return std::any_of(windows_.begin(), windows_.end(),
                       [window](const QPointer<QWidget>& served) { return served == window; });
}

keys::BoardState KeyRouter::state() const
{
    keys::BoardState state;
    state.usable = [this](control::Name name) { return controls_.usable(name); };
    state.caption = [this](control::Name name) { return controls_.caption(name); };
    state.helpOpen = card_ && card_->isOpen();
    state.digitsLocked = clock_() < digitsLockedUntil_;
    return state;
}

bool KeyRouter::eventFilter(QObject* watched, QEvent* event)
{
    const bool press = event->type() == QEvent::KeyPress;
    if ((!press && event->type() != QEvent::ShortcutOverride) || !card_ || !serves(watched))
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const keys::Command command = keys::commandFor(keys::keyPressOf(*key), state());
    if (command.action == Action::Pass)
        return false;
    // The board's key: no shortcut of the window takes it (Escape with the card open), and
    // no widget sees it.
    key->accept();
    if (press && !key->isAutoRepeat())
        run(command);
    return true;
}

void KeyRouter::run(const keys::Command& command)
{
    switch (command.action) {
    case Action::Click:
        if (controls_.click(*command.control) && keys::isJudgment(command.control))
            digitsLockedUntil_ = clock_() + kDigitLockMs;
        break;
    case Action::Undo:
        if (undo_)
            undo_();
        break;
    case Action::ToggleHelp: card_->setOpen(!card_->isOpen()); break;
    case Action::CloseHelp: card_->setOpen(false); break;
    case Action::Pass:
    case Action::Nothing: break;
    }
}
