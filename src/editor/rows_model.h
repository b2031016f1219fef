#pragma once

#include "editor/game_rows.h"
#include "editor/row_edits.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <vector>

class QUndoStack;

namespace editor {

// What the check says of one row: a short mark for its column, and the full texts.
struct RowMarks {
    QString mark;
    QStringList texts;
};

// The game as a table, a row a question: its round and number in the round (from its
// place), its texts and pictures, and what the check says of it. Every edit the host makes
// goes through the undo stack as a command; the commands change the rows through the
// apply* functions, which keep the views told.
class RowsModel : public QAbstractTableModel, public RowEdits {
    Q_OBJECT
  public:
    static constexpr int kRoundSize = 7;

    RowsModel(QUndoStack& undo, QObject* parent = nullptr);

    const Rows& rows() const { return rows_; }
    static int roundOf(int row) { return row / kRoundSize + 1; }
    static bool endsRound(int row) { return row % kRoundSize == kRoundSize - 1; }
    static QString cell(const Row& row, int column);

    // The host's edits, each one command on the undo stack. False when refused.
    bool edit(int row, int column, const QString& text);
    bool addRow(int at);
    bool deleteRow(int row);
    bool moveRow(int from, int to);
    void replaceRows(const Rows& rows, const QString& what);

    // The rows of another file: no edit, the undo stack starts afresh.
    void reset(const Rows& rows);

    // What the commands do and undo.
    void applyCell(int row, int column, const QString& text) override;
    void applyInsert(int at, const Row& row) override;
    void applyRemove(int at) override;
    void applyMove(int from, int to) override;
    void applyRows(const Rows& rows) override;

    const RowMarks& marks(int row) const { return marks_[std::size_t(row)]; }
    void setMarks(int row, RowMarks marks);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    // Dragging a row moves it.
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }
    Qt::DropActions supportedDragActions() const override { return Qt::MoveAction; }
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;

  signals:
    // After every change of the rows, by an edit, an undo or a redo.
    void rowsChanged();
    // The row an edit, its undo or its redo touched, for the view to select.
    void rowTouched(int row);

  private:
    void changedFrom(int row);

    QUndoStack& undo_;
    Rows rows_;
    std::vector<RowMarks> marks_;
};

} // namespace editor
