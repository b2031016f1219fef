#include "editor/row_commands.h"

namespace editor {

namespace {

QString columnWord(int column)
{
    switch (column) {
    case RowEdits::Question: return QStringLiteral("вопроса");
    case RowEdits::Answer: return QStringLiteral("ответа");
    case RowEdits::QuestionPicture: return QStringLiteral("картинки к вопросу");
    case RowEdits::AnswerPicture: return QStringLiteral("картинки к ответу");
    }
    return QString();
}

} // namespace

CellEdit::CellEdit(RowEdits& model, int row, int column, QString before, QString after)
    : QUndoCommand(QStringLiteral("правку %1 %2").arg(columnWord(column)).arg(row + 1)),
      model_(model), row_(row), column_(column), before_(std::move(before)),
      after_(std::move(after))
{
}

void CellEdit::redo() { model_.applyCell(row_, column_, after_); }
void CellEdit::undo() { model_.applyCell(row_, column_, before_); }

bool CellEdit::mergeWith(const QUndoCommand* other)
{
    // The stack offers only a command with the same id(), which the cast rests on. "a" to "ab",
    // then "ab" to "abc", becomes "a" to "abc"; typing back to "a" makes the command obsolete, and
    // the stack drops it.
    const auto* next = static_cast<const CellEdit*>(other);
    if (next->row_ != row_ || next->column_ != column_ || next->before_ != after_)
        return false;
    after_ = next->after_;
    setObsolete(after_ == before_);
    return true;
}

RowInsert::RowInsert(RowEdits& model, int at, Row row, Kind kind)
    : QUndoCommand((kind == Insert ? QStringLiteral("новый вопрос %1")
                                   : QStringLiteral("удаление вопроса %1"))
                       .arg(at + 1)),
      model_(model), at_(at), row_(std::move(row)), kind_(kind)
{
}

void RowInsert::redo() { put(kind_ == Insert); }
void RowInsert::undo() { put(kind_ != Insert); }

void RowInsert::put(bool in)
{
    // A deletion is an insertion run backwards, so the row kept here is what undoing it puts back.
    if (in)
        model_.applyInsert(at_, row_);
    else
        model_.applyRemove(at_);
}

RowMove::RowMove(RowEdits& model, int from, int to)
    : QUndoCommand(QStringLiteral("перестановку вопроса %1 на место %2").arg(from + 1).arg(to + 1)),
      model_(model), from_(from), to_(to)
{
}

void RowMove::redo() { model_.applyMove(from_, to_); }
// The target is the row's place after the move, so swapping the two numbers reverses it exactly.
void RowMove::undo() { model_.applyMove(to_, from_); }

RowsReplace::RowsReplace(RowEdits& model, Rows before, Rows after, const QString& what)
    : QUndoCommand(what), model_(model), before_(std::move(before)), after_(std::move(after))
{
}

void RowsReplace::redo() { model_.applyRows(after_); }
void RowsReplace::undo() { model_.applyRows(before_); }

} // namespace editor
