#pragma once

#include "check/question_check.h"
#include "editor/disk_watch.h"
#include "editor/draft_store.h"
#include "editor/editor_disk.h"
#include "editor/editor_lock.h"
#include "editor/editor_names.h"
#include "editor/game_rows.h"

#include <QMainWindow>
#include <QTimer>
#include <QUndoStack>

#include <functional>
#include <map>
#include <memory>
#include <optional>

class QAction;
class QDockWidget;
class QTableView;

namespace editor {

class EditPanel;
class SettingsPanel;
class RowMarker;
class RowsModel;
class StripPreview;

// The question editor: the game as a table, the selected row's fields below it, the row as
// the board will show it, and beside them the game's settings, saved with the questions. Every edit
// goes through the undo stack; the disk is reached only through the editor's disk worker, and what
// it did is told in the notice.
//
// No one's work is lost: the window holds the file's lock (one editor a file; another opens
// it to read only) and knows the version of the file it read or wrote. A file changed on the
// disk by someone else, seen while open or at a save, is taken as it is when there are no
// edits, and otherwise the host chooses: the file from the disk (the edits left to undo), the
// edits (to replace the file, which stays as the backup), or the edits under another name.
// A file without the right to write is replaced only when the host says so.
class EditorWindow : public QMainWindow {
    Q_OBJECT
  public:
    // `game` is the file at `path`, read before the window opens, and `version` the file's
    // as it was read (read now when none is given).
    EditorWindow(const QString& path, const OpenedGame& game,
                 std::optional<DiskVersion> version = std::nullopt, QWidget* parent = nullptr);
    ~EditorWindow() override;

    // Once the window shows: a file another editor holds is offered to read only (or the
    // editor quits), and a draft of the file, if there is one, offered to restore.
    void begin(const std::optional<Draft>& draft);

    // Opens another question file, or imports a spreadsheet's rows, on the disk worker; the
    // outcome comes back in the window. The menu's commands ask for the file first.
    void openFile(const QString& path);
    void importFile(const QString& path);

    // Names the file `chosen` as the selected row's picture (`column`): a file below the
    // question file's folder, by its path there; one elsewhere is refused and told.
    void namePicture(int column, const QString& chosen);

    // Asks whether to restore a draft that differs from the file, and restores it if so.
    void offerDraft(const Draft& draft);

    // How «Играть» starts the board: the program with the question file's path, in the file's
    // folder. Tests replace it.
    using BoardStarter = std::function<bool(const QString& program, const QStringList& arguments,
                                            const QString& folder)>;
    void setBoardStarter(BoardStarter starter) { startBoard_ = std::move(starter); }

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    bool modified() const;
    int currentRow() const;
    void selectRow(int row);
    void buildActions();
    QAction* makeAction(Command command);
    void buildMenus();
    QWidget* buildCentre();
    void run(Command command);
    void tell(const QString& text);
    void updateTitle();
    void showSelected();
    void rowsChanged();
    void readSettings();
    // The settings `before` made `after` by a change of `field`, as an undo command.
    void editSettings(const QString& field, const game_settings::Settings& before,
                      const game_settings::Settings& after);

    // A save of the rows to `path`, `lock` held for it when it is another file than the one
    // edited; `then` once it is done, if it is the newest save.
    struct PendingSave {
        int index = 0; // the undo index it saves
        QString path;
        SaveOptions options;
        std::function<void()> then;
        std::shared_ptr<EditorLock> lock;
    };
    void save(std::function<void()> then = {});
    void saveAs(std::function<void()> then = {});
    void saveTo(PendingSave pending);
    void saved(int ticket, const SaveOutcome& outcome);
    void saveRefused(PendingSave pending, const SaveOutcome& outcome);
    void saveFailed(const SaveOutcome& outcome);
    void editingAnother(const QString& path, std::shared_ptr<EditorLock> lock);
    void play();
    void chooseFileToOpen();
    void opened(const QString& path, const OpenedGame& game, const DiskVersion& version);
    void reloaded(const OpenedGame& game);
    void looked(const QString& path, const DiskVersion& version);
    // The file on the disk is `theirs`, not the version the window knows, and the window has
    // edits: the host chooses; `keepMine` once the edits are chosen.
    void askWhatToKeep(const DiskVersion& theirs, std::function<void()> keepMine,
                       std::function<void()> then);
    void setReadOnly(bool readOnly);
    void dropOwnDraft();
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
    DiskVersion known_; // the file as the window last read or wrote it
    std::shared_ptr<EditorLock> lock_;
    std::shared_ptr<EditorLock> openingLock_; // the lock of a file being opened
    bool readOnly_ = false;
    bool openingReadOnly_ = false;
    bool reloading_ = false;
    bool asking_ = false; // a box about the file on the disk is up
    DiskWatch watch_;
    QString failedSave_; // a failed save's notice, told again with what became of the draft
    QUndoStack* undo_;
    RowsModel* model_;
    question_check::Boards boards_;
    RowMarker* marker_;
    QTableView* table_ = nullptr;
    EditPanel* panel_ = nullptr;
    StripPreview* preview_ = nullptr;
    QDockWidget* settingsDock_ = nullptr;
    SettingsPanel* settings_ = nullptr; // the game's settings, saved with its questions
    std::map<Command, QAction*> actions_;
    EditorDisk disk_;
    QTimer draftTimer_;
    int saveTicket_ = 0;
    std::map<int, PendingSave> pending_; // by ticket
    bool closing_ = false;
    BoardStarter startBoard_;
};

} // namespace editor
