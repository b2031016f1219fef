#pragma once

#include <QMessageBox>
#include <QString>

#include <initializer_list>
#include <utility>

class QWidget;

// What the editor asks the host, in boxes of its own title, plain text only.
namespace editor {

// The editor's name, on its window and its boxes.
QString editorTitle();

// A question with buttons named in Russian ("&" before a letter to press with Alt); each
// button's accessible name is its name without the "&". The button pressed, by its place in
// the list; a box closed otherwise answers as its last button, which cancels.
int askHost(QWidget* parent, QMessageBox::Icon icon, const QString& text,
            std::initializer_list<std::pair<const char*, QMessageBox::ButtonRole>> buttons);

// A file to open chosen in Qt's own dialog, the same on every desktop and named for a screen
// reader; empty when none was.
QString chooseFile(QWidget* parent, const QString& title, const QString& folder,
                   const QString& filter);

} // namespace editor
