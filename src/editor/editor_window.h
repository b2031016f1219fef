#pragma once

#include "check/question_check.h"
#include "editor/editor_disk.h"
#include "editor/editor_names.h"
#include "editor/game_rows.h"

#include <QMainWindow>
#include <QTimer>
#include <QUndoStack>

#include <functional>
#include <map>
#include <memory>

class QAction;
class QTableView;

namespace editor {

class EditPanel;
class RowMarker;
class RowsModel;
class StripPreview;

// The question editor: the game as a table, the selected row's fields below it, and the row
// as the board will show it. Every edit goes through the undo stack; the disk is reached only
// through the editor's disk worker, and what it did is told in the notice.
class EditorWindow : public QMainWindow {
    Q_OBJECT
  public:
    // `game` is the file at `path`, read before the window opens.
    EditorWindow(const QString& path, const OpenedGame& game, QWidget* parent = nullptr);
    ~EditorWindow() override;

    // Opens another question file, or imports a spreadsheet's rows, on the disk worker; the
    // outcome comes back in the window. The menu's commands ask for the file first.
    void openFile(const QString& path);
    void importFile(const QString& path);

    // Names the file `chosen` as the selected row's picture (`column`): a file below the
    // question file's folder, by its path there; one elsewhere is refused and told.
    void namePicture(int column, const QString& chosen);

    // Asks whether to restore a draft that differs from the file, and restores it if so.
    void offerDraft(const Rows& draft);

    QString path() const { return path_; }
    bool modified() const;
    QString notice() const { return notice_; }
    RowsModel& model() { return *model_; }
    QUndoStack& undoStack() { return undo_; }
    QTableView* table() const { return table_; }
    EditPanel* panel() const { return panel_; }
    StripPreview* preview() const { return preview_; }
    RowMarker& marker() { return *marker_; }
    QAction* action(Command command) const { return actions_.at(command); }
    int currentRow() const;
    void selectRow(int row);

    // How «Играть» starts the board: the program, in the file's folder. Tests replace it.
    using BoardStarter = std::function<bool(const QString& program, const QString& folder)>;
    void setBoardStarter(BoardStarter starter) { startBoard_ = std::move(starter); }

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void buildActions();
    void buildMenus();
    QWidget* buildCentre();
    void run(Command command);
    void tell(const QString& text);
    void updateTitle();
    void showSelected();
    void rowsChanged();

    void save(std::function<void()> then = {});
    void saved(int ticket, const SaveOutcome& outcome);
    void play();
    void chooseFileToOpen();
    void opened(const QString& path, const OpenedGame& game);
    void openFailed(const QString& path, const OpenFailure& failure);
    void chooseFileToImport();
    void imported(const QString& path, const Rows& rows, const QStringList& notes);
    void addRow();
    void moveSelected(int by);
    void choosePicture(int column);
    void keepDraft();
    // Asks what to do with unsaved edits before `then`; false when the host cancels.
    bool askToSave(const QString& before, std::function<void()> then);

    QString folder() const;

    QString path_;
    QString notice_;
    QUndoStack undo_;
    RowsModel* model_;
    question_check::Boards boards_;
    RowMarker* marker_;
    QTableView* table_ = nullptr;
    EditPanel* panel_ = nullptr;
    StripPreview* preview_ = nullptr;
    std::map<Command, QAction*> actions_;
    EditorDisk disk_;
    QTimer draftTimer_;
    int saveTicket_ = 0;
    std::map<int, int> savedIndex_; // a save's ticket: the undo index it saved
    std::function<void()> afterSave_;
    bool closing_ = false;
    BoardStarter startBoard_;
};

} // namespace editor
