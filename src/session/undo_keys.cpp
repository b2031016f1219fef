#include "session/undo_keys.h"

#include "session/game_session.h"

#include <QKeySequence>
#include <QShortcut>
#include <QWidget>

namespace {

void bind(QWidget* window, const QKeySequence& keys, void (*action)(GameSession&),
          GameSession& session)
{
    auto* shortcut = new QShortcut(keys, window);
    QObject::connect(shortcut, &QShortcut::activated, window,
                     [action, &session] { action(session); });
}

} // namespace

void installUndoKeys(QWidget* window, GameSession& session)
{
    const auto undo = [](GameSession& s) { s.undo(); };
    const auto redo = [](GameSession& s) { s.redo(); };
    bind(window, QKeySequence(Qt::CTRL | Qt::Key_Z), undo, session);
    bind(window, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), redo, session);
    bind(window, QKeySequence(Qt::CTRL | Qt::Key_Y), redo, session);
}
