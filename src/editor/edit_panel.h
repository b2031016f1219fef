#pragma once

#include "editor/rows_model.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace editor {

// The selected row's texts and pictures to edit, what the check says of it, and the notice
// where the window tells of saves, imports and failures.
class EditPanel : public QWidget {
    Q_OBJECT
  public:
    explicit EditPanel(QWidget* parent = nullptr);

    // Shows a row and what the check says of it; none when no row is selected.
    void showRow(const Row* row, const RowMarks* marks);
    void setNotice(const QString& text);

    QLineEdit* field(int column) const;
    QPushButton* pictureButton(int column) const;
    QWidget* lastInTabOrder() const;

  signals:
    void edited(int column, const QString& text);
    void pictureAsked(int column);

  private:
    QLineEdit* lineFor(int column, const char* name);

    QLineEdit* question_;
    QLineEdit* answer_;
    QLineEdit* questionPicture_;
    QLineEdit* answerPicture_;
    QPushButton* questionPictureButton_;
    QPushButton* answerPictureButton_;
    QPlainTextEdit* findings_;
    QLabel* notice_;
};

} // namespace editor
