#pragma once

#include <QList>
#include <Qt>

#include <functional>
#include <vector>

class QShortcut;
class QWidget;

// The shortcuts of the host's keys that belong to a window rather than to the board's key
// router: one in `window` for each of `keys` (from the table of the host's keys), each
// running `run`. They are the window's children.
std::vector<QShortcut*> bindKeys(QWidget* window, const QList<int>& keys, std::function<void()> run,
                                 Qt::ShortcutContext context = Qt::WindowShortcut);
