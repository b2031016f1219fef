#pragma once

#include "editor/game_rows.h"

namespace editor {

// What the editor's undo commands change: the rows, each change told to whoever shows them.
// The table model is one; the commands know it only through this.
class RowEdits {
  public:
    // The table's columns, a row a question.
    enum Column { Round, Number, Question, Answer, QuestionPicture, AnswerPicture, Marks, Columns };

    virtual void applyCell(int row, int column, const QString& text) = 0;
    virtual void applyInsert(int at, const Row& row) = 0;
    virtual void applyRemove(int at) = 0;
    virtual void applyMove(int from, int to) = 0;
    virtual void applyRows(const Rows& rows) = 0;

  protected:
    ~RowEdits() = default;
};

} // namespace editor
