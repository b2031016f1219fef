/*
 * Makes one QShortcut for each key, each connected to its own copy of `run`; the window owns them,
 * so the returned pointers must not be used after it is gone.
 */
#include "board/key_shortcuts.h"

#include <QKeySequence>
#include <QShortcut>
#include <QWidget>

std::vector<QShortcut*> bindKeys(QWidget* window, const QList<int>& keys, std::function<void()> run,
                                 Qt::ShortcutContext context)
{
    std::vector<QShortcut*> shortcuts;
    for (int key : keys) {
        auto* shortcut = new QShortcut(QKeySequence(key), window);
        shortcut->setContext(context);
        QObject::connect(shortcut, &QShortcut::activated, window, run);
        shortcuts.push_back(shortcut);
    }
    return shortcuts;
}
