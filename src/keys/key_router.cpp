#include "keys/key_router.h"

#include "board/board_canvas.h"
#include "board/board_window.h"
#include "board/controls.h"
#include "board/help_card.h"
#include "keys/detectable_repeats.h"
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
    if (windows_.empty()) {
        qApp->installEventFilter(this);
        askForDetectableRepeats();
    }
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

qint64 KeyRouter::pressedAt(const QKeyEvent& key) const
{
    return key.timestamp() ? qint64(key.timestamp()) : clock_();
}

keys::BoardState KeyRouter::state(qint64 now) const
{
    keys::BoardState state;
    state.usable = [this](control::Name name) { return controls_.usable(name); };
    state.caption = [this](control::Name name) { return controls_.caption(name); };
    state.helpOpen = card_ && card_->isOpen();
    // A time before the judgment is another clock's: no rest then.
    state.digitsLocked = judgedAt_ && now >= *judgedAt_ && now - *judgedAt_ < kDigitLockMs;
    return state;
}

// A key's release may go to another program's window once ours has lost the keyboard, so
// the keys down are forgotten then.
void KeyRouter::follow(QEvent* event)
{
    if (event->type() == QEvent::KeyRelease)
        held_.release(*static_cast<QKeyEvent*>(event));
    else
        held_.clear();
}

bool KeyRouter::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    const bool press = type == QEvent::KeyPress;
    const bool followed = type == QEvent::KeyRelease || type == QEvent::WindowDeactivate;
    if ((!press && !followed && type != QEvent::ShortcutOverride) || !card_ || !serves(watched))
        return false;
    if (followed) {
        follow(event);
        return false;
    }
    auto* key = static_cast<QKeyEvent*>(event);
    // Every press is followed, the board's or not; a key the board passes on is seen again
    // by each widget it is offered to, which changes nothing.
    const bool newPress = press && held_.isNewPress(*key);
    const qint64 now = pressedAt(*key);
    const keys::Command command = keys::commandFor(keys::keyPressOf(*key), state(now));
    if (command.action == Action::Pass)
        return false;
    // The board's key: no shortcut of the window takes it (Escape with the card open), and
    // no widget sees it.
    key->accept();
    if (newPress)
        run(command, now);
    return true;
}

void KeyRouter::run(const keys::Command& command, qint64 now)
{
    switch (command.action) {
    case Action::Click:
        if (controls_.click(*command.control) && keys::isJudgment(command.control))
            judgedAt_ = now;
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
