#pragma once

#include "editor/editor_names.h"

#include <QString>

class QAction;
class QTableView;
class QUndoStack;
class QWidget;

namespace editor {
class EditPanel;
class RowMarker;
class RowsModel;
class StripPreview;
} // namespace editor

// The parts of an editor window as a test reaches them: the widgets by their accessible
// names and classes, the rows through the table's model, the file and its state through the
// window's title, as the host and a screen reader do.
namespace editor_parts {

QTableView* table(QWidget& window);
editor::RowsModel& model(QWidget& window);
QUndoStack& undoStack(QWidget& window);
editor::EditPanel* panel(QWidget& window);
editor::StripPreview* preview(QWidget& window);
editor::RowMarker& marker(QWidget& window);
// The command's action, by the name on its button.
QAction* action(QWidget& window, editor::Command command);
// The notice's text, as the host reads it below the fields.
QString notice(QWidget& window);
// The question file's full path, as the window names it to the desktop.
QString path(QWidget& window);
// Edits not yet saved: the title's star.
bool modified(QWidget& window);
// Open to read only: the title says so.
bool readOnly(QWidget& window);
// The row the fields and the preview are for; -1 when none.
int currentRow(QWidget& window);
// Selects `row` in the table, as a click on it does.
void selectRow(QWidget& window, int row);

} // namespace editor_parts
