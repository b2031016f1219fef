#pragma once

#include <QObject>

namespace editor {

// Installed on the editor's text fields: the undo stack's keys and the deleting of a row
// reach the window's commands instead of the field's own undo and word deletion, so that
// every edit has one history.
class FieldKeys : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace editor
