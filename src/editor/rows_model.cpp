/*
 * Keeps the game's rows for the table view and sends the host's edits through the undo stack. An
 * edit checks its arguments and pushes a command; the push runs redo(), which calls back an apply
 * method here, and the apply methods alter rows_, emit rowsChanged() and name the row to look at
 * by rowTouched(). rows_ and marks_ run in parallel, one mark to a row, so they must grow, shrink
 * and move together between the same begin and end calls. reset() goes round the stack, having
 * emptied it.
 */
#include "editor/rows_model.h"

#include "editor/row_commands.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QMimeData>
#include <QUndoStack>

#include <algorithm>

namespace editor {

namespace {

const QString kRowMime = QStringLiteral("application/x-triviada-editor-row");

// Serves const and plain rows alike: the pointer is const when the row is. A column not stored in
// a row gives null, so a caller must test for it or have checked the column with editable().
template <typename R>
auto* field(R& row, int column)
{
    switch (column) {
    case RowsModel::Question: return &row.question;
    case RowsModel::Answer: return &row.answer;
    case RowsModel::QuestionPicture: return &row.questionPicture;
    case RowsModel::AnswerPicture: return &row.answerPicture;
    }
    return static_cast<decltype(&row.question)>(nullptr);
}

bool editable(int column)
{
    return column >= RowsModel::Question && column <= RowsModel::AnswerPicture;
}

} // namespace

RowsModel::RowsModel(QUndoStack& undo, QObject* parent) : QAbstractTableModel(parent), undo_(undo)
{
}

QString RowsModel::cell(const Row& row, int column)
{
    const QString* text = field(row, column);
    return text ? *text : QString();
}

bool RowsModel::edit(int row, int column, const QString& text)
{
    if (row < 0 || row >= rowCount() || !editable(column))
        return false;
    // Flattened before comparing, so pasting "a" and "b" on two lines over "a b" makes no command.
    const QString after = asOneLine(text);
    const QString before = cell(rows_[std::size_t(row)], column);
    if (after == before)
        return false;
    undo_.push(new CellEdit(*this, row, column, before, after));
    return true;
}

bool RowsModel::addRow(int at)
{
    if (rowCount() >= kMaxRows)
        return false;
    // A place out of range goes to the nearest end: with 5 rows, 9 becomes 5, after the last row.
    undo_.push(new RowInsert(*this, std::clamp(at, 0, rowCount()), Row(), RowInsert::Insert));
    return true;
}

bool RowsModel::deleteRow(int row)
{
    if (row < 0 || row >= rowCount())
        return false;
    undo_.push(new RowInsert(*this, row, rows_[std::size_t(row)], RowInsert::Delete));
    return true;
}

bool RowsModel::moveRow(int from, int to)
{
    if (from < 0 || from >= rowCount() || to < 0 || to >= rowCount() || from == to)
        return false;
    undo_.push(new RowMove(*this, from, to));
    return true;
}

void RowsModel::replaceRows(const Rows& rows, const QString& what)
{
    // Only the first kMaxRows rows are taken, here and in reset(), so addRow()'s limit holds for
    // whole lists too.
    Rows after(rows.begin(), rows.begin() + std::min<std::size_t>(rows.size(), kMaxRows));
    undo_.push(new RowsReplace(*this, rows_, std::move(after), what));
}

void RowsModel::reset(const Rows& rows)
{
    // Emptied first, for the old commands hold row numbers and texts of the rows about to go.
    undo_.clear();
    applyRows(Rows(rows.begin(), rows.begin() + std::min<std::size_t>(rows.size(), kMaxRows)));
}

void RowsModel::applyCell(int row, int column, const QString& text)
{
    *field(rows_[std::size_t(row)], column) = text;
    emit dataChanged(index(row, column), index(row, column));
    emit rowsChanged();
    emit rowTouched(row);
}

void RowsModel::applyInsert(int at, const Row& row)
{
    beginInsertRows(QModelIndex(), at, at);
    rows_.insert(rows_.begin() + at, row);
    marks_.insert(marks_.begin() + at, RowMarks());
    endInsertRows();
    changedFrom(at);
    emit rowTouched(at);
}

void RowsModel::applyRemove(int at)
{
    beginRemoveRows(QModelIndex(), at, at);
    rows_.erase(rows_.begin() + at);
    marks_.erase(marks_.begin() + at);
    endRemoveRows();
    changedFrom(at);
    // After the last of 5 rows goes, row 3 is touched; when no row is left the value is -1.
    emit rowTouched(std::min(at, rowCount() - 1));
}

void RowsModel::applyMove(int from, int to)
{
    // Qt counts the destination with the row still in its old place, this method with it taken
    // out: moving row 2 to 5 is announced as 6, while moving 5 to 2 stays 2.
    beginMoveRows(QModelIndex(), from, from, QModelIndex(), to > from ? to + 1 : to);
    Row row = std::move(rows_[std::size_t(from)]);
    RowMarks marks = std::move(marks_[std::size_t(from)]);
    rows_.erase(rows_.begin() + from);
    marks_.erase(marks_.begin() + from);
    rows_.insert(rows_.begin() + to, std::move(row));
    marks_.insert(marks_.begin() + to, std::move(marks));
    endMoveRows();
    changedFrom(std::min(from, to));
    emit rowTouched(to);
}

void RowsModel::applyRows(const Rows& rows)
{
    beginResetModel();
    rows_ = rows;
    marks_.assign(rows_.size(), RowMarks());
    endResetModel();
    emit rowsChanged();
    emit rowTouched(rows_.empty() ? -1 : 0);
}

// Rows below a change have new places: their round and number are shown anew.
void RowsModel::changedFrom(int row)
{
    // When the last row was removed nothing lies below, and there is no row to announce.
    if (row < rowCount())
        emit dataChanged(index(row, Round), index(rowCount() - 1, Number));
    emit rowsChanged();
}

void RowsModel::setMarks(int row, RowMarks marks)
{
    if (row < 0 || row >= rowCount())
        return;
    marks_[std::size_t(row)] = std::move(marks);
    // rowsChanged() is not emitted, for marks are no part of the rows themselves.
    emit dataChanged(index(row, Marks), index(row, Marks));
}

int RowsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(rows_.size());
}

int RowsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : Columns;
}

QVariant RowsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return QVariant();
    const int row = index.row();
    const RowMarks& rowMarks = marks_[std::size_t(row)];
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        switch (index.column()) {
        case Round: return roundOf(row);
        // With seven rows to a round, row 6 is number 7 and row 7 starts the next round as number
        // 1.
        case Number: return row % kRoundSize + 1;
        case Marks: return rowMarks.mark;
        default: return cell(rows_[std::size_t(row)], index.column());
        }
    }
    if (role == Qt::ToolTipRole && index.column() == Marks && !rowMarks.texts.isEmpty())
        return rowMarks.texts.join(QLatin1Char('\n'));
    if (role == Qt::FontRole && index.column() == Round && row % kRoundSize == 0) {
        QFont bold;
        bold.setBold(true);
        return bold;
    }
    if (role == Qt::ForegroundRole && index.column() == Marks && !rowMarks.mark.isEmpty())
        return QBrush(QColor(0xb0, 0x00, 0x00));
    if (role == Qt::TextAlignmentRole && index.column() <= Number)
        return int(Qt::AlignCenter);
    return QVariant();
}

QVariant RowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Vertical)
        return section + 1;
    switch (section) {
    case Round: return QStringLiteral("Тур");
    case Number: return QStringLiteral("№");
    case Question: return QStringLiteral("Вопрос");
    case Answer: return QStringLiteral("Ответ");
    case QuestionPicture: return QStringLiteral("Картинка к вопросу");
    case AnswerPicture: return QStringLiteral("Картинка к ответу");
    case Marks: return QStringLiteral("Проверка");
    }
    return QVariant();
}

Qt::ItemFlags RowsModel::flags(const QModelIndex& index) const
{
    // The rows are children of the invalid index, so that index must accept drops for a view to
    // put a row between others.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled;
    if (editable(index.column()))
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool RowsModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid())
        return false;
    edit(index.row(), index.column(), value.toString());
    return true;
}

QStringList RowsModel::mimeTypes() const { return {kRowMime}; }

QMimeData* RowsModel::mimeData(const QModelIndexList& indexes) const
{
    if (indexes.isEmpty())
        return nullptr;
    auto* data = new QMimeData;
    // Only the row number of the first index travels, so one drag moves one row.
    data->setData(kRowMime, QByteArray::number(indexes.first().row()));
    return data;
}

// A row dropped between two rows goes there, one dropped on a row takes its place. The view
// asks to remove the dragged row after a move; removeRows() is left refusing, for the move is
// one command here.
bool RowsModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int,
                             const QModelIndex& parent)
{
    if (action != Qt::MoveAction || !data || !data->hasFormat(kRowMime))
        return false;
    bool ok = false;
    const int from = data->data(kRowMime).toInt(&ok);
    if (!ok || from < 0 || from >= rowCount())
        return false;
    // A drop outside the rows comes with row -1 and goes to the end. A place between rows still
    // counts the dragged row, hence one less when moving down: row 2 dropped before row 5 ends at
    // 4.
    int to = parent.isValid() ? parent.row() : row < 0 ? rowCount() - 1 : row;
    if (!parent.isValid() && row >= 0 && row > from)
        --to;
    moveRow(from, std::clamp(to, 0, rowCount() - 1));
    return true;
}

} // namespace editor
