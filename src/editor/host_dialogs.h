#pragma once

#include "editor/editor_names.h"

#include <QMessageBox>
#include <QString>

#include <initializer_list>
#include <utility>

class QWidget;

// What the editor asks the host, in boxes of its own title, plain text only.
namespace editor {

// The editor's name, on its window and its boxes.
QString editorTitle();

// A question with a button for each choice (editor_names.h). The choice pressed; a box closed
// otherwise answers as its last choice, which cancels.
Choice askHost(QWidget* parent, QMessageBox::Icon icon, const QString& text,
               std::initializer_list<std::pair<Choice, QMessageBox::ButtonRole>> choices);

// A file to open chosen in Qt's own dialog, the same on every desktop and named for a screen
// reader; empty when none was.
QString chooseFile(QWidget* parent, const QString& title, const QString& folder,
                   const QString& filter);

// A file to save to, chosen the same way, `suggested` offered; Qt's dialog asks before an
// existing file is chosen. Empty when none was.
QString chooseFileToSave(QWidget* parent, const QString& title, const QString& suggested,
                         const QString& filter);

} // namespace editor
