#pragma once

#include "editor/editor_names.h"
#include "editor/rows_model.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace editor {

class WrapField;

// The selected row's texts and pictures to edit, what the check says of it, and the notice
// where the window tells of saves, imports and failures.
class EditPanel : public QWidget {
    Q_OBJECT
  public:
    explicit EditPanel(QWidget* parent = nullptr);

    // Shows a row and what the check says of it; none when no row is selected.
    void showRow(const Row* row, const RowMarks* marks);
    void setNotice(const QString& text);

    // The field of a column: the question's and the answer's wrap (WrapField), the pictures'
    // names are lines (QLineEdit).
    QWidget* field(int column) const;
    QString textIn(int column) const;
    // A file open to read only: its texts are shown, never edited.
    void setReadOnly(bool readOnly);
    QPushButton* pictureButton(int column) const;
    QWidget* lastInTabOrder() const;

  signals:
    void edited(int column, const QString& text);
    void pictureAsked(int column);

  private:
    WrapField* wrapFor(int column, Field field);
    QLineEdit* lineFor(int column, Field field);

    WrapField* question_;
    WrapField* answer_;
    QLineEdit* questionPicture_;
    QLineEdit* answerPicture_;
    QPushButton* questionPictureButton_;
    QPushButton* answerPictureButton_;
    QPlainTextEdit* findings_;
    QLabel* notice_;
};

} // namespace editor
