#include "editor/field_keys.h"

#include "editor/editor_names.h"

#include <QKeyEvent>

namespace editor {

bool FieldKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo) ||
            QKeySequence(key->keyCombination()) ==
                QKeySequence(commandRow(Command::DeleteRow).key)) {
            // Not taken by the field: the shortcut goes to the window's command.
            event->ignore();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace editor
