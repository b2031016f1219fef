#pragma once

#include "editor/row_edits.h"

#include <QUndoCommand>

// The editor's edits as undo commands, each able to undo itself exactly.
namespace editor {

// One cell's text; typing on in the same cell adds to the same command.
class CellEdit : public QUndoCommand {
  public:
    CellEdit(RowEdits& model, int row, int column, QString before, QString after);
    void redo() override;
    void undo() override;
    int id() const override { return 1; }
    bool mergeWith(const QUndoCommand* other) override;

  private:
    RowEdits& model_;
    int row_;
    int column_;
    QString before_;
    QString after_;
};

// A row put in at `at`, or taken out from there: each undoes the other.
class RowInsert : public QUndoCommand {
  public:
    enum Kind { Insert, Delete };
    RowInsert(RowEdits& model, int at, Row row, Kind kind);
    void redo() override;
    void undo() override;

  private:
    void put(bool in);

    RowEdits& model_;
    int at_;
    Row row_;
    Kind kind_;
};

// A row taken from `from` to the place `to` among the rows.
class RowMove : public QUndoCommand {
  public:
    RowMove(RowEdits& model, int from, int to);
    void redo() override;
    void undo() override;

  private:
    RowEdits& model_;
    int from_;
    int to_;
};

// Every row at once: an import, a draft restored.
class RowsReplace : public QUndoCommand {
  public:
    RowsReplace(RowEdits& model, Rows before, Rows after, const QString& what);
    void redo() override;
    void undo() override;

  private:
    RowEdits& model_;
    Rows before_;
    Rows after_;
};

} // namespace editor
