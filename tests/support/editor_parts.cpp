/*
 * Finds the parts of an editor window by searching its child objects, by accessible name where
 * several of a class may exist and by class alone where there must be one. A search that fails
 * ends the test with a message, so callers need not check for null.
 */
#include "editor_parts.h"

#include "editor/edit_panel.h"
#include "editor/row_marks.h"
#include "editor/rows_model.h"
#include "editor/strip_preview.h"

#include <QAction>
#include <QLabel>
#include <QTableView>
#include <QUndoStack>

namespace editor_parts {

namespace {

// Compares accessible names by hand, because findChildren() can filter only by object name. The
// first match wins.
template <typename Part>
Part* named(QWidget& window, editor::Field field)
{
    const QString name = QString::fromUtf8(editor::fieldName(field));
    for (Part* part : window.findChildren<Part*>())
        if (part->accessibleName() == name)
            return part;
    qFatal("no %s in the editor", qPrintable(name));
}

// None or several end the test alike, as a pick among several would be arbitrary.
template <typename Part>
Part* only(QObject& window)
{
    const QList<Part*> parts = window.findChildren<Part*>();
    if (parts.size() != 1)
        qFatal("the editor holds %d of %s", int(parts.size()), Part::staticMetaObject.className());
    return parts.front();
}

} // namespace

QTableView* table(QWidget& window) { return named<QTableView>(window, editor::Field::Table); }

editor::RowsModel& model(QWidget& window)
{
    // The table must hold the RowsModel directly: with a proxy model between them the cast would
    // give null.
    return *qobject_cast<editor::RowsModel*>(table(window)->model());
}

QUndoStack& undoStack(QWidget& window) { return *only<QUndoStack>(window); }
editor::EditPanel* panel(QWidget& window) { return only<editor::EditPanel>(window); }
editor::StripPreview* preview(QWidget& window) { return only<editor::StripPreview>(window); }
editor::RowMarker& marker(QWidget& window) { return *only<editor::RowMarker>(window); }

QAction* action(QWidget& window, editor::Command command)
{
    const QString name = QString::fromUtf8(editor::commandRow(command).name);
    for (QAction* action : window.findChildren<QAction*>())
        if (action->iconText() == name)
            return action;
    qFatal("no action %s in the editor", qPrintable(name));
}

QString notice(QWidget& window) { return named<QLabel>(window, editor::Field::Notice)->text(); }

QString path(QWidget& window) { return window.windowFilePath(); }

// The star has to be the title's last character, while the read-only mark below may stand anywhere
// in it.
bool modified(QWidget& window) { return window.windowTitle().endsWith(QLatin1Char('*')); }

bool readOnly(QWidget& window)
{
    return window.windowTitle().contains(QStringLiteral("(только чтение)"));
}

int currentRow(QWidget& window)
{
    // Reads the current index, not the selection; the two can differ in Qt.
    const QModelIndex current = table(window)->selectionModel()->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void selectRow(QWidget& window, int row)
{
    QTableView* view = table(window);
    // Moves the current index and selects the whole row in one step, so that currentRow() gives
    // this row afterwards.
    view->selectionModel()->setCurrentIndex(view->model()->index(row, editor::RowsModel::Question),
                                            QItemSelectionModel::ClearAndSelect |
                                                QItemSelectionModel::Rows);
}

} // namespace editor_parts
