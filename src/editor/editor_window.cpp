/*
 * Runs the question editor's main window: table, fields, preview and settings panel show one rows
 * model, and edits are judged against one undo stack. A move of the stack's index starts the draft
 * timer; a change of the model renews the marks and the view. File work is handed to the disk
 * object and its signals bring the outcome back: a save goes through saveTo() and returns in
 * saved() with a numbered PendingSave, an opening goes through openFile() and returns in opened().
 * Until then path_, lock_ and known_, the version of the file last accepted from the disk, go on
 * describing the file being edited.
 */
#include "editor/editor_window.h"

#include "editor/edit_panel.h"
#include "editor/field_keys.h"
#include "editor/host_dialogs.h"
#include "editor/round_delegate.h"
#include "editor/row_marks.h"
#include "editor/rows_model.h"
#include "editor/russian_plural.h"
#include "editor/settings_edit.h"
#include "editor/settings_panel.h"
#include "editor/strip_preview.h"
#include "files/warning.h"
#include "questions/backup_name.h"
#include "questions/picture_file.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenuBar>
#include <QProcess>
#include <QScreen>
#include <QSplitter>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

#include <cstdio>
#include <initializer_list>

namespace editor {

namespace {

// Counted from the last change, since starting a running timer begins it anew: edits at 0, 100 and
// 200 ms lead to one draft at about 500 ms.
constexpr int kDraftDelayMs = 300;
// The window as it opens where the screen has room for it; a smaller screen's available area
// (1024x768 and up) less the window's frame, as most desktops draw it.
constexpr QSize kOpeningSize(1280, 800);
constexpr QSize kFrame(16, 48);
constexpr int kPanelWidth = 420;
const QString kQuestionFiles = QStringLiteral("Файл вопросов (tur tur.* *.txt);;Все файлы (*)");

// The commands that change the rows or the file: none in a file open to read only.
const Command kEditing[] = {Command::Import,          Command::Save,         Command::AddRow,
                            Command::DeleteRow,       Command::MoveUp,       Command::MoveDown,
                            Command::QuestionPicture, Command::AnswerPicture};

// The menus, each with its commands in order, and the commands of the tool bar.
struct Menu {
    const char* title;
    // The list does not own its commands. Their array lasts as long as kMenus because the table is
    // initialised in place; assigning a braced list to a Menu later could leave it pointing at an
    // array already gone.
    std::initializer_list<Command> commands;
};
const Menu kMenus[] = {
    {"&Файл",
     {Command::Open, Command::Import, Command::Save, Command::SaveAs, Command::Play,
      Command::Quit}},
    {"&Правка",
     {Command::Undo, Command::Redo, Command::AddRow, Command::DeleteRow, Command::MoveUp,
      Command::MoveDown, Command::QuestionPicture, Command::AnswerPicture}},
};
const Command kToolBar[] = {Command::Open,   Command::Import,  Command::Save,   Command::Play,
                            Command::Undo,   Command::Redo,    Command::AddRow, Command::DeleteRow,
                            Command::MoveUp, Command::MoveDown};

// The desktop's bindings come first, and Qt treats the first shortcut as the primary one. Play has
// no standard key and gets F5 alone; Save as gets the desktop's bindings, then Ctrl+Shift+S unless
// it is already among them; Undo gets the desktop's alone.
QList<QKeySequence> keysOf(const CommandRow& row)
{
    QList<QKeySequence> keys;
    if (row.standard != QKeySequence::UnknownKey)
        keys = QKeySequence::keyBindings(row.standard);
    // A key of ours for where the desktop has none for it (Quit, on some).
    if (row.key.key() != Qt::Key_unknown && !keys.contains(QKeySequence(row.key)))
        keys << QKeySequence(row.key);
    return keys;
}

} // namespace

EditorWindow::EditorWindow(const QString& path, const OpenedGame& game,
                           std::optional<DiskVersion> version, QWidget* parent)
    : QMainWindow(parent), path_(QFileInfo(path).absoluteFilePath()), undo_(new QUndoStack(this)),
      model_(new RowsModel(*undo_, this)), marker_(new RowMarker(*model_, boards_, this)),
      startBoard_([](const QString& program, const QStringList& arguments, const QString& folder) {
          // Started detached, the board runs on after the editor is closed.
          return QProcess::startDetached(program, arguments, folder);
      })
{
    // Actions come first: the menus take them from actions_, and showSelected() switches them on
    // and off.
    buildActions();
    buildMenus();
    setCentralWidget(buildCentre());
    settingsDock_ = new QDockWidget(QString::fromUtf8(fieldName(Field::Settings)), this);
    settingsDock_->setObjectName(QStringLiteral("settings"));
    settingsDock_->setAccessibleName(settingsDock_->windowTitle());
    // DockWidgetClosable is left out, so the dock can be moved and floated but has no button to
    // close it; the window offers no command that would bring it back.
    settingsDock_->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    addDockWidget(Qt::RightDockWidgetArea, settingsDock_);
    // The smaller of the two in each direction: an available 1920x1080 leaves 1904x1032 and the
    // window opens at 1280x800, while 1024x768 leaves 1008x720 and the window opens at that.
    resize(kOpeningSize.boundedTo(screen()->availableGeometry().size() - kFrame));

    draftTimer_.setSingleShot(true);
    draftTimer_.setInterval(kDraftDelayMs);
    connect(&draftTimer_, &QTimer::timeout, this, &EditorWindow::keepDraft);
    // qOverload<> picks start() without an argument. The signal carries the stack's index, and
    // start(int) would take it for the delay: the fourth edit would be drafted after 4 ms.
    connect(undo_, &QUndoStack::indexChanged, &draftTimer_, qOverload<>(&QTimer::start));
    connect(undo_, &QUndoStack::cleanChanged, this, &EditorWindow::updateTitle);
    connect(model_, &RowsModel::rowsChanged, this, &EditorWindow::rowsChanged);
    connect(model_, &RowsModel::rowTouched, this, &EditorWindow::selectRow);
    connect(marker_, &RowMarker::marked, this, &EditorWindow::showSelected);
    connect(&disk_, &EditorDisk::saved, this, &EditorWindow::saved);
    connect(&disk_, &EditorDisk::opened, this, &EditorWindow::opened);
    connect(&disk_, &EditorDisk::openFailed, this, &EditorWindow::openFailed);
    connect(&disk_, &EditorDisk::imported, this, &EditorWindow::imported);
    connect(&disk_, &EditorDisk::importFailed, this,
            [this](const QString&, const QString& message) { tell(message); });
    // failedSave_ holds the error of a save that failed until the draft's outcome is known.
    // Whichever of the two draft signals comes first tells both together and clears it, so that a
    // later draft does not repeat an old failure.
    connect(&disk_, &EditorDisk::draftFailed, this, [this](const QString& error) {
        tell(failedSave_.isEmpty()
                 ? error
                 : failedSave_ + QStringLiteral(" Правки остались только в редакторе: ") + error);
        failedSave_.clear();
    });
    // An ordinary draft is kept without a word; it is told of when it follows a failed save.
    connect(&disk_, &EditorDisk::draftKept, this, [this](const QString& draft) {
        if (!failedSave_.isEmpty())
            tell(failedSave_ + QStringLiteral(" Правки не потеряны: они в редакторе и в "
                                              "черновике %1.")
                                   .arg(QDir::toNativeSeparators(draft)));
        failedSave_.clear();
    });
    connect(&disk_, &EditorDisk::looked, this, &EditorWindow::looked);
    // A touch is no proof of a change, so it asks for the file's version, and looked() decides
    // what to do about it.
    connect(&watch_, &DiskWatch::touched, this, [this] { disk_.look(path_); });

    // The first file takes the same road as later ones: opened() moves openingLock_ into lock_ and
    // reads openingReadOnly_, so both have to be set before it is called. It is also called after
    // the connections above, which show the rows it loads.
    openingLock_ = std::make_shared<EditorLock>(EditorLock::take(path_));
    openingReadOnly_ = openingLock_->busy();
    // Without a version from the caller, the file's version at this moment becomes the one later
    // saves are compared with.
    opened(path_, game, version ? *version : versionOf(path_));
    table_->setFocus();
}

// The undo stack goes with the window's children, once the window is only a QWidget: it
// tells the window nothing more.
EditorWindow::~EditorWindow() { disconnect(undo_, nullptr, this, nullptr); }

void EditorWindow::buildActions()
{
    for (const CommandRow* row = commandRowsBegin(); row != commandRowsEnd(); ++row) {
        QAction* action = makeAction(row->command);
        // The tool bar's button keeps the command's own name; the menu tells what an undo
        // or a redo would do.
        action->setIconText(QString::fromUtf8(row->name));
        action->setToolTip(QString::fromUtf8(row->tip));
        action->setStatusTip(QString::fromUtf8(row->tip));
        action->setShortcuts(keysOf(*row));
        // Kept by command, as the menus, setReadOnly() and showSelected() all reach the actions
        // through this map.
        actions_[row->command] = action;
    }
}

// Undo and redo are the undo stack's own: enabled when there is something to undo or redo,
// named after it («Отменить правку вопроса 3»).
QAction* EditorWindow::makeAction(Command command)
{
    const QString name = QString::fromUtf8(commandRow(command).name);
    if (command == Command::Undo)
        return undo_->createUndoAction(this, name);
    if (command == Command::Redo)
        return undo_->createRedoAction(this, name);
    auto* action = new QAction(name, this);
    connect(action, &QAction::triggered, this, [this, command] { run(command); });
    return action;
}

// Needs actions_ filled. The same QAction goes into the menu and the tool bar, so enabling or
// disabling it once changes both.
void EditorWindow::buildMenus()
{
    for (const Menu& menu : kMenus) {
        QMenu* made = menuBar()->addMenu(QString::fromUtf8(menu.title));
        for (Command command : menu.commands)
            made->addAction(actions_[command]);
    }
    QToolBar* tools = addToolBar(QStringLiteral("Команды"));
    tools->setObjectName(QStringLiteral("commands"));
    tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
    tools->setMovable(false);
    for (Command command : kToolBar)
        tools->addAction(actions_[command]);
}

// The widgets are made without a parent here; the layout and the splitter adopt them, and the
// window adopts the splitter as its central widget.
QWidget* EditorWindow::buildCentre()
{
    table_ = new QTableView;
    // Has to precede the code below that uses selectionModel() or sets a mode for one column:
    // setModel() gives the view a new selection model, and the columns exist only once there is a
    // model.
    table_->setModel(model_);
    table_->setAccessibleName(QString::fromUtf8(fieldName(Field::Table)));
    table_->setItemDelegate(new RoundDelegate(table_));
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setDragEnabled(true);
    table_->setAcceptDrops(true);
    table_->setDropIndicatorShown(true);
    table_->setDragDropMode(QAbstractItemView::InternalMove);
    table_->setDefaultDropAction(Qt::MoveAction);
    // A dragged question is dropped between rows and does not overwrite the one under the pointer.
    table_->setDragDropOverwriteMode(false);
    // Tab leaves the table for the question field, in the order set at the end of this method, and
    // does not walk from cell to cell.
    table_->setTabKeyNavigation(false);
    table_->setWordWrap(false);
    table_->verticalHeader()->hide();
    // Rows as high as one line of the table's font and 6 pixels more: a 17-pixel line gives 23.
    // Word wrap is off, so one line is enough.
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
    QHeaderView* header = table_->horizontalHeader();
    // All columns can be resized by hand, then the two text columns are set to share the width the
    // others leave.
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setSectionResizeMode(RowsModel::Question, QHeaderView::Stretch);
    header->setSectionResizeMode(RowsModel::Answer, QHeaderView::Stretch);
    table_->setColumnWidth(RowsModel::Round, 44);
    table_->setColumnWidth(RowsModel::Number, 36);
    table_->setColumnWidth(RowsModel::QuestionPicture, 150);
    table_->setColumnWidth(RowsModel::AnswerPicture, 150);
    table_->setColumnWidth(RowsModel::Marks, 170);
    // Sent when the current row changes, not when the current cell moves within its row, which
    // would show the same question again.
    connect(table_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &EditorWindow::showSelected);
    // A screen reader selects a row without making it current (AT-SPI's actions on a cell and
    // on the table); the row selected is the one the fields and the preview are for.
    connect(table_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        // Holds the cells of one row, since the table selects whole rows and one at a time; the
        // first cell is enough to tell which.
        const QModelIndexList selected = table_->selectionModel()->selectedIndexes();
        // The comparison also ends the loop: selectRow() changes the selection and so calls this
        // again, by which time the rows agree.
        if (!selected.isEmpty() && selected.front().row() != currentRow())
            selectRow(selected.front().row());
    });

    panel_ = new EditPanel;
    connect(panel_, &EditPanel::edited, this,
            [this](int column, const QString& text) { model_->edit(currentRow(), column, text); });
    connect(panel_, &EditPanel::pictureAsked, this, &EditorWindow::choosePicture);
    auto* keys = new FieldKeys(this);
    for (int column : {RowsModel::Question, RowsModel::Answer, RowsModel::QuestionPicture,
                       RowsModel::AnswerPicture})
        panel_->field(column)->installEventFilter(keys);

    preview_ = new StripPreview(boards_);

    auto* below = new QWidget;
    auto* layout = new QHBoxLayout(below);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel_, 1);
    layout->addWidget(preview_, 0);
    // Room for the fields on a 1024-pixel screen: the preview scales down for it.
    panel_->setMinimumWidth(kPanelWidth);
    auto* split = new QSplitter(Qt::Vertical);
    split->addWidget(table_);
    split->addWidget(below);
    // Height added to the window goes to the table, and the fields and preview below keep theirs.
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 0);
    split->setChildrenCollapsible(false);
    // The preview whole below the table on a 1280x800 screen.
    split->setSizes({330, 420});

    // Called once both widgets are inside the splitter, as Qt orders the Tab key between widgets
    // of one window.
    setTabOrder(table_, panel_->field(RowsModel::Question));
    return split;
}

// Carries out a command chosen from a menu, the tool bar or its keys; makeAction() connects the
// actions here.
void EditorWindow::run(Command command)
{
    switch (command) {
    case Command::Open: chooseFileToOpen(); break;
    case Command::Import: chooseFileToImport(); break;
    case Command::Save: save(); break;
    case Command::SaveAs: saveAs(); break;
    case Command::Play: play(); break;
    case Command::Undo: // the undo stack's own actions
    case Command::Redo: break;
    case Command::AddRow: addRow(); break;
    case Command::DeleteRow: model_->deleteRow(currentRow()); break;
    case Command::MoveUp: moveSelected(-1); break;
    case Command::MoveDown: moveSelected(+1); break;
    case Command::QuestionPicture: choosePicture(RowsModel::QuestionPicture); break;
    case Command::AnswerPicture: choosePicture(RowsModel::AnswerPicture); break;
    case Command::Quit: close(); break;
    }
}

// Measured from the stack's clean index, not from a flag: saved at index 5, the window is modified
// at 6 and unmodified again once that edit is undone.
bool EditorWindow::modified() const { return !undo_->isClean(); }

// Gives -1 when there is no current cell, as in an empty table; callers either check for it or
// belong to an action that showSelected() disables then.
int EditorWindow::currentRow() const
{
    const QModelIndex current = table_->selectionModel()->currentIndex();
    return current.isValid() ? current.row() : -1;
}

// Makes the row current and selected as a whole, keeping the column the host was in. A row out of
// range selects nothing but still refreshes the fields: opened() asks for row 0 even when the file
// has no questions.
void EditorWindow::selectRow(int row)
{
    if (row < 0 || row >= model_->rowCount()) {
        showSelected();
        return;
    }
    const QModelIndex current = table_->selectionModel()->currentIndex();
    const int column = current.isValid() ? current.column() : RowsModel::Question;
    table_->selectionModel()->setCurrentIndex(model_->index(row, column),
                                              QItemSelectionModel::ClearAndSelect |
                                                  QItemSelectionModel::Rows);
    table_->scrollTo(model_->index(row, column));
    // Called outright because the selection model is silent when the current row stays the same,
    // and a row with the same number can hold other texts by now.
    showSelected();
}

void EditorWindow::tell(const QString& text)
{
    panel_->setNotice(text);
    files::warn(text);
}

// Called directly as well as by cleanChanged, which comes only when the clean state flips: the
// path and the read-only state can change without it.
void EditorWindow::updateTitle()
{
    setWindowFilePath(path_);
    // The four texts are put in by one arg() call, so a file name that itself contains «%1» is
    // left as it is.
    setWindowTitle(QStringLiteral("%1 — %2%3%4")
                       .arg(editorTitle(), QFileInfo(path_).fileName(),
                            readOnly_ ? QStringLiteral(" (только чтение)") : QString(),
                            modified() ? QStringLiteral("*") : QString()));
}

void EditorWindow::rowsChanged()
{
    marker_->markRows();
    // The first load fills the model before readSettings() has made the panel, so there may be
    // none yet.
    if (settings_)
        settings_->setQuestions(model_->rowCount());
    showSelected();
}

// Brings the fields, the preview and the row's commands in line with the current row. It is the
// one place that decides whether those commands are enabled, so whatever changes the row, the rows
// or the read-only state has to end up here.
void EditorWindow::showSelected()
{
    const int row = currentRow();
    const bool shown = row >= 0 && row < model_->rowCount();
    // Points into the model's own rows and is used just for the two calls below; an edit of the
    // model may move them.
    const Row* texts = shown ? &model_->rows()[std::size_t(row)] : nullptr;
    panel_->showRow(texts, shown ? &model_->marks(row) : nullptr);
    preview_->showRow(texts ? *texts : Row());
    const bool editable = shown && !readOnly_;
    actions_[Command::DeleteRow]->setEnabled(editable);
    actions_[Command::MoveUp]->setEnabled(editable && row > 0);
    // The last question has no place below it: with 5 rows, row 4 gives 5 < 5 and the command is
    // off, while row 3 leaves it on.
    actions_[Command::MoveDown]->setEnabled(editable && row + 1 < model_->rowCount());
    actions_[Command::QuestionPicture]->setEnabled(editable);
    actions_[Command::AnswerPicture]->setEnabled(editable);
}

// Open, Save as, Play and Quit are not touched here, so a read-only window can still save its rows
// under another name.
void EditorWindow::setReadOnly(bool readOnly)
{
    readOnly_ = readOnly;
    for (Command command : kEditing)
        actions_[command]->setEnabled(!readOnly);
    actions_[Command::AddRow]->setEnabled(!readOnly);
    table_->setEditTriggers(readOnly ? QAbstractItemView::NoEditTriggers
                                     : QAbstractItemView::DoubleClicked |
                                           QAbstractItemView::EditKeyPressed |
                                           QAbstractItemView::AnyKeyPressed);
    table_->setDragDropMode(readOnly ? QAbstractItemView::NoDragDrop
                                     : QAbstractItemView::InternalMove);
    panel_->setReadOnly(readOnly);
    if (settings_)
        settings_->setEnabled(!readOnly);
    updateTitle();
    // Has to come last: the loop above enables commands without regard to the row, and this
    // switches off again those the current row does not allow.
    showSelected();
}

// A window open to read only never writes or removes a draft: the file's draft is its
// editor's.
void EditorWindow::dropOwnDraft()
{
    // Stopped first, or a draft still due would be written after the old one was removed.
    draftTimer_.stop();
    if (!readOnly_)
        disk_.dropDraft(path_);
}

QString EditorWindow::folder() const { return QFileInfo(path_).absolutePath(); }

// `then` is run by saved() after the rows are on the disk. It is dropped when the window is
// read-only, when the save fails, when a newer save overtakes this one, or when the host cancels
// after a refusal.
void EditorWindow::save(std::function<void()> then)
{
    if (readOnly_) {
        tell(QStringLiteral("Файл %1 открыт только для чтения: его правит другое окно "
                            "редактора. Сохраните вопросы под другим именем («%2»).")
                 .arg(QDir::toNativeSeparators(path_),
                      QString::fromUtf8(commandRow(Command::SaveAs).name)));
        return;
    }
    PendingSave pending;
    pending.path = path_;
    // The version the window believes is on the disk. If another one is found there, the save
    // comes back refused as ChangedOnDisk, and saveRefused() asks what to keep.
    pending.options.expected = known_;
    pending.then = std::move(then);
    saveTo(std::move(pending));
}

// Asks for a name and takes its lock before anything is written. path_ and lock_ stay as they are
// until saved() hears of success, so a failed save leaves the window on its old file.
void EditorWindow::saveAs(std::function<void()> then)
{
    const QString chosen =
        chooseFileToSave(this, QStringLiteral("Сохранить вопросы как"), path_, kQuestionFiles);
    if (chosen.isEmpty())
        return;
    const QString path = QFileInfo(chosen).absoluteFilePath();
    // The file already being edited is saved the ordinary way, with the check against known_. A
    // second lock on it would collide with the window's own. A read-only window goes on instead to
    // the lock check below.
    if (path == path_ && !readOnly_)
        return save(std::move(then));
    // Travels with the PendingSave and is let go with it if the save fails. A lock that could not
    // be created at all is not busy, and the save goes ahead without one.
    auto lock = std::make_shared<EditorLock>(EditorLock::take(path));
    if (lock->busy()) {
        tell(QStringLiteral("Файл %1 сейчас правит другое окно редактора (процесс %2): "
                            "сохраните вопросы под другим именем.")
                 .arg(QDir::toNativeSeparators(path))
                 .arg(lock->holder()));
        return;
    }
    // Qt's dialog has asked before an existing file is chosen: it is replaced as it is now.
    PendingSave pending;
    pending.path = path;
    pending.then = std::move(then);
    pending.lock = std::move(lock);
    saveTo(std::move(pending));
}

void EditorWindow::saveTo(PendingSave pending)
{
    // Tickets rise by one, so saveTicket_ is always that of the newest save, and saved() tells an
    // overtaken one by comparing.
    const int ticket = ++saveTicket_;
    // Where the undo stack stands as the rows are handed over; saved() compares it to learn
    // whether the window has moved on.
    pending.index = undo_->index();
    tell(QStringLiteral("Сохраняю %1…").arg(QDir::toNativeSeparators(pending.path)));
    disk_.save(pending.path, model_->rows(), ticket, pending.options);
    // Moved only after the path and options were used above. The answer arrives as a signal on
    // this thread, so it cannot be handled before the entry is in the map.
    pending_.emplace(ticket, std::move(pending));
}

// Only the newest save clears the unsaved mark, goes on with what it was for, or asks about
// a file refused; and only if nothing was edited since it was asked for: an older save's rows
// are not what the window holds.
void EditorWindow::saved(int ticket, const SaveOutcome& outcome)
{
    auto found = pending_.find(ticket);
    if (found == pending_.end())
        return;
    // Taken out of the map before anything else: the questions and the continuation below may
    // start another save, and looked() treats a map with entries as a save on its way.
    PendingSave pending = std::move(found->second);
    pending_.erase(found);
    const bool newest = ticket == saveTicket_;
    if (outcome.refused != SaveOutcome::Refusal::None) {
        if (newest)
            saveRefused(std::move(pending), outcome);
        return;
    }
    // A failed save leaves the file as the window knew it, or, the folder not flushed, as it
    // wrote it; one that failed before the file was read knows nothing of it.
    if (pending.path == path_ && outcome.version.exists)
        known_ = outcome.version;
    if (!outcome.saved)
        return saveFailed(outcome);
    // Switches the window to the new name before known_ is set, so that path_ and known_ speak of
    // the same file from here on.
    if (pending.path != path_)
        editingAnother(pending.path, pending.lock);
    known_ = outcome.version;
    if (!newest)
        return;
    // Asked for at index 7 and still at 7, the rows written are those shown. With one more edit
    // meanwhile the index is 8: the window stays modified and its draft is kept, though the
    // message below still tells of the save.
    if (undo_->index() == pending.index) {
        undo_->setClean();
        dropOwnDraft();
    }
    QString text = QStringLiteral("Сохранено: %1.").arg(QDir::toNativeSeparators(path_));
    if (outcome.unchanged)
        text += QStringLiteral(" В файле уже были эти вопросы: он и его копия не тронуты.");
    else if (!outcome.backup.isEmpty())
        text +=
            QStringLiteral(" Прежний файл — в %1.").arg(QDir::toNativeSeparators(outcome.backup));
    // The settings go to a file of their own after the questions are written. An error there is
    // added to the message but neither marks the questions unsaved nor holds back `then`.
    const QString settingsError = settings_->saveBeside(path_);
    if (!settingsError.isEmpty())
        text += QStringLiteral(" Настройки игры не сохранены: ") + settingsError;
    tell(text);
    updateTitle();
    // Last, when path_, the clean state and the title are settled: the continuation may start the
    // board, open another file or close the window.
    if (pending.then)
        pending.then();
}

// The notice tells of the failure now, and again once the draft is written, or not: only
// then is it known where the edits are.
void EditorWindow::saveFailed(const SaveOutcome& outcome)
{
    tell(outcome.error + QStringLiteral(" Правки остались в редакторе; записываю черновик…"));
    // Set before the draft is asked for, since the draft's signals look at it to know which
    // message to give.
    failedSave_ = outcome.error;
    // The draft is written at once, so the one the timer would ask for is not needed.
    draftTimer_.stop();
    disk_.keepDraft(path_, model_->rows(), settings_->settings());
}

void EditorWindow::saveRefused(PendingSave pending, const SaveOutcome& outcome)
{
    if (outcome.refused == SaveOutcome::Refusal::ChangedOnDisk) {
        // Two ways lead on and each needs the continuation: the copy of `pending` in the lambda
        // carries it for a repeated save, this one goes to saveAs().
        auto then = pending.then;
        askWhatToKeep(
            outcome.version,
            [this, pending, version = outcome.version]() mutable {
                // The host agreed to replace this version, not whatever comes later: if the file
                // changes once more before the save, it is refused and asked about again.
                pending.options.expected = version;
                saveTo(std::move(pending));
            },
            std::move(then));
        return;
    }
    const Choice choice =
        askHost(this, QMessageBox::Warning,
                QStringLiteral("Файл %1 защищён от записи: права менять его нет. Заменить его "
                               "всё равно?")
                    .arg(QDir::toNativeSeparators(pending.path)),
                {{Choice::ReplaceAll, QMessageBox::DestructiveRole},
                 {Choice::SaveMineAs, QMessageBox::AcceptRole},
                 {Choice::Cancel, QMessageBox::RejectRole}});
    if (choice == Choice::ReplaceAll) {
        // Holds for this one save. save() builds new options each time, so a protected file is
        // asked about again at the next.
        pending.options.replaceProtected = true;
        pending.options.expected = outcome.version;
        saveTo(std::move(pending));
    } else if (choice == Choice::SaveMineAs) {
        saveAs(std::move(pending.then));
    } else {
        tell(outcome.error);
    }
}

// Saved under another name: that file is the one edited from now on, under its lock, and
// the edits not yet saved are its draft.
void EditorWindow::editingAnother(const QString& path, std::shared_ptr<EditorLock> lock)
{
    // Before path_ and readOnly_ change, since it goes by both: it removes the draft of the old
    // name, and in a window that was read-only it leaves that draft to the file's editor.
    dropOwnDraft();
    path_ = path;
    // Lets go of the old file's lock, unless something else still shares it, and another editor
    // may then take that file.
    lock_ = std::move(lock);
    setReadOnly(false);
    marker_->setFolder(folder());
    watch_.watch(path_);
    // saved() has not yet marked the stack clean, so this is usually true; if nothing was edited
    // during the save, it marks it and stops the timer a moment later.
    if (modified())
        draftTimer_.start();
}

void EditorWindow::play()
{
    // Reads path_ when it runs, not when Play is pressed: if the save ends under another name, the
    // board opens that file.
    const auto start = [this] {
        // The board is this same program, started with the question file as its argument and that
        // file's folder as its working folder.
        if (startBoard_(QCoreApplication::applicationFilePath(), {path_}, folder()))
            tell(QStringLiteral("Табло открывается с вопросами из %1.")
                     .arg(QDir::toNativeSeparators(path_)));
        else
            tell(QStringLiteral("Не удалось открыть табло (%1).")
                     .arg(QCoreApplication::applicationFilePath()));
    };
    // A file open to read only has no edits: the board plays it as it is on the disk.
    if (readOnly_)
        start();
    else
        save(start);
}

// Returns false when the host cancels. True means that the matter goes on, not that it is done:
// with nothing to save or the edits dropped, `then` has already run, while after Save it waits for
// the disk and may not run at all.
bool EditorWindow::askToSave(const QString& before, std::function<void()> then)
{
    if (!modified()) {
        then();
        return true;
    }
    switch (askHost(this, QMessageBox::Question,
                    QStringLiteral("Есть несохранённые правки. Сохранить их %1?").arg(before),
                    {{Choice::Save, QMessageBox::AcceptRole},
                     {Choice::DontSave, QMessageBox::DestructiveRole},
                     {Choice::Cancel, QMessageBox::RejectRole}})) {
    case Choice::Save: save(std::move(then)); return true;
    case Choice::DontSave:
        dropOwnDraft();
        then();
        return true;
    default: return false;
    }
}

void EditorWindow::closeEvent(QCloseEvent* event)
{
    // closing_ lets the second close through. After «Не сохранять» the undo stack is still not
    // clean, and without the flag the host would be asked again and again.
    if (closing_ || !modified()) {
        event->accept();
        return;
    }
    event->ignore();
    // Closed again once the box is gone (or the save is done): a close asked for while this
    // one is being handled would be dropped.
    askToSave(QStringLiteral("перед выходом"), [this] {
        closing_ = true;
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    });
}

void EditorWindow::chooseFileToOpen()
{
    askToSave(QStringLiteral("перед тем, как открыть другой файл"), [this] {
        const QString chosen =
            chooseFile(this, QStringLiteral("Открыть файл вопросов"), folder(), kQuestionFiles);
        if (!chosen.isEmpty())
            openFile(chosen);
    });
}

// A file another editor holds is opened to read only, if the host wants it.
void EditorWindow::openFile(const QString& path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    // The file already open keeps the lock it has: an flock conflicts with another opening of the
    // same file even within one process, so a new take() would report the window itself as the
    // other editor.
    auto lock =
        absolute == path_ ? lock_ : std::make_shared<EditorLock>(EditorLock::take(absolute));
    // Opening the same file again keeps its state; in a read-only window lock_ is the busy one, so
    // the question below is put once more.
    bool readOnly = absolute == path_ ? readOnly_ : false;
    if (lock->busy()) {
        if (askHost(this, QMessageBox::Question,
                    QStringLiteral("Файл %1 сейчас правит другое окно редактора (процесс %2). "
                                   "Открыть его только для чтения?")
                        .arg(QDir::toNativeSeparators(absolute))
                        .arg(lock->holder()),
                    {{Choice::ReadOnly, QMessageBox::AcceptRole},
                     {Choice::Cancel, QMessageBox::RejectRole}}) != Choice::ReadOnly)
            return;
        readOnly = true;
    }
    // Waits here while the file is read. The current file keeps its own lock until opened()
    // replaces it, so a failed opening costs the window nothing.
    openingLock_ = std::move(lock);
    openingReadOnly_ = readOnly;
    tell(QStringLiteral("Открываю %1…").arg(QDir::toNativeSeparators(absolute)));
    disk_.open(absolute);
}

void EditorWindow::opened(const QString& path, const OpenedGame& game, const DiskVersion& version)
{
    known_ = version;
    // exchange() clears the flag whichever file has arrived. A reload of the current file leaves
    // the path, the lock and the watch alone and becomes an edit; any other file starts afresh
    // below.
    if (std::exchange(reloading_, false) && QFileInfo(path).absoluteFilePath() == path_)
        return reloaded(game);
    path_ = QFileInfo(path).absoluteFilePath();
    // The previous file's lock goes here, now that the new file has been read.
    lock_ = std::move(openingLock_);
    if (lock_ && !lock_->problem().isEmpty())
        files::warn(lock_->problem());
    marker_->setFolder(folder());
    watch_.watch(path_);
    // After setFolder(), so that the new rows' pictures are looked for beside the new file, and
    // before readSettings(), which needs the number of questions.
    model_->reset(game.rows);
    readSettings();
    // The rows and settings just read count as saved: modified() is false from here until the
    // first edit.
    undo_->setClean();
    // The file as it is needs no draft, and a draft still to be offered stays.
    draftTimer_.stop();
    // After readSettings(), so that the new settings panel gets the read-only state too.
    setReadOnly(openingReadOnly_);
    QStringList notes = game.notes;
    if (game.missing)
        notes.prepend(QStringLiteral("Файла %1 ещё нет: он появится при первом сохранении.")
                          .arg(QDir::toNativeSeparators(path_)));
    else
        notes.prepend(QStringLiteral("Открыт %1: вопросов — %2.")
                          .arg(QDir::toNativeSeparators(path_))
                          .arg(game.rows.size()));
    if (readOnly_)
        notes.prepend(QStringLiteral("Только для чтения: этот файл правит другое окно "
                                     "редактора (процесс %1).")
                          .arg(lock_->holder()));
    // One message for everything, since a second tell() would take the place of the first in the
    // notice.
    tell(notes.join(QLatin1Char(' ')));
    selectRow(0);
}

// The settings beside the file just opened, in a panel of their own; each change there is an
// edit on the undo stack, as a row's is.
void EditorWindow::readSettings()
{
    settings_ = new SettingsPanel(path_, model_->rowCount());
    connect(settings_, &SettingsPanel::edited, this, &EditorWindow::editSettings);
    // settings_ already points to the new panel, so nothing reaches for the old one. At the first
    // load the dock is empty, and deleting a null pointer does nothing.
    delete settingsDock_->widget();
    settingsDock_->setWidget(settings_);
}

void EditorWindow::editSettings(const QString& field, const game_settings::Settings& before,
                                const game_settings::Settings& after)
{
    // Holds the window, not the panel, so that undoing an older change reaches the panel that is
    // there at that time.
    const auto show = [this](const game_settings::Settings& settings) {
        settings_->applySettings(settings);
    };
    // push() carries out the command at once, which applies `after`, and the stack owns it from
    // then on.
    undo_->push(new SettingsEdit(show, field, before, after));
}

// The file as it is on the disk now, as one more edit: the window's own edits stay on the
// undo stack, a Ctrl+Z away.
void EditorWindow::reloaded(const OpenedGame& game)
{
    // Read before the lines below, which put a new edit on the stack and then mark it clean.
    const bool hadEdits = modified();
    // With the same rows on both sides, no empty step is added to the undo stack.
    if (game.rows != model_->rows())
        model_->replaceRows(game.rows, QStringLiteral("файл с диска"));
    // The clean point is now after the replacement, so undoing it brings the former rows back as
    // unsaved edits.
    undo_->setClean();
    dropOwnDraft();
    updateTitle();
    QString text = QStringLiteral("Файл %1 изменён на диске: в редакторе он такой, как сейчас "
                                  "на диске (вопросов — %2).")
                       .arg(QDir::toNativeSeparators(path_))
                       .arg(game.rows.size());
    if (hadEdits)
        text += QStringLiteral(" Прежние правки редактора вернёт «%1».")
                    .arg(QString::fromUtf8(commandRow(Command::Undo).name));
    tell(text);
}

// Weighs a version from the disk against known_. A save of the window's own has already put its
// version there, so the touch it causes ends at the first check; what remains is a file gone, a
// file to reload, or a choice for the host.
void EditorWindow::looked(const QString& path, const DiskVersion& version)
{
    // A save on its way compares the file itself, and asks if need be.
    if (path != path_ || version == known_ || !pending_.empty() || asking_ || reloading_)
        return;
    // The rows stay in the window. Taking the absence as known keeps the message from coming again
    // and lets the next save expect no file there.
    if (!version.exists && !modified()) {
        known_ = version;
        tell(QStringLiteral("Файла %1 больше нет на диске: его удалили или переименовали. "
                            "«%2» запишет его снова.")
                 .arg(QDir::toNativeSeparators(path_),
                      QString::fromUtf8(commandRow(Command::Save).name)));
        return;
    }
    if (!modified()) {
        // Sends the answer to reloaded() and makes looked() ignore further touches until it comes.
        reloading_ = true;
        disk_.open(path_);
        return;
    }
    askWhatToKeep(
        version,
        [this, version] {
            // Nothing is written yet. Accepting their version means that the next save expects it
            // and is not refused, and that the same change is not asked about twice.
            known_ = version;
            tell(QStringLiteral("Правки редактора оставлены: при сохранении они заменят файл "
                                "%1, а его нынешний вид останется в копии %2.")
                     .arg(QDir::toNativeSeparators(path_),
                          QDir::toNativeSeparators(question_files::backupPathFor(path_))));
        },
        {});
}

// Serves both a refused save and a change noticed by the watch. `keepMine` is the caller's: after
// a refusal it saves again, after a look it just accepts the version. `then` is used for saving
// under another name alone.
void EditorWindow::askWhatToKeep(const DiskVersion& theirs, std::function<void()> keepMine,
                                 std::function<void()> then)
{
    // Raised while the box is open, so that another touch of the file does not bring up a second
    // box over the first.
    asking_ = true;
    const QString file = QDir::toNativeSeparators(path_);
    // Taking the file from the disk is offered only where there is one.
    const Choice choice =
        theirs.exists
            ? askHost(this, QMessageBox::Warning,
                      QStringLiteral("Файл %1 изменён на диске: его записала другая программа "
                                     "или другой человек, а в редакторе есть несохранённые "
                                     "правки. Что оставить?")
                          .arg(file),
                      {{Choice::TakeTheirs, QMessageBox::AcceptRole},
                       {Choice::KeepMine, QMessageBox::DestructiveRole},
                       {Choice::SaveMineAs, QMessageBox::AcceptRole},
                       {Choice::Cancel, QMessageBox::RejectRole}})
            : askHost(this, QMessageBox::Warning,
                      QStringLiteral("Файла %1 больше нет на диске: его удалили или "
                                     "переименовали, а в редакторе есть несохранённые правки. "
                                     "Записать их снова в этот файл?")
                          .arg(file),
                      {{Choice::KeepMine, QMessageBox::AcceptRole},
                       {Choice::SaveMineAs, QMessageBox::AcceptRole},
                       {Choice::Cancel, QMessageBox::RejectRole}});
    asking_ = false;
    switch (choice) {
    case Choice::TakeTheirs:
        reloading_ = true;
        disk_.open(path_);
        break;
    case Choice::KeepMine: keepMine(); break;
    case Choice::SaveMineAs: saveAs(std::move(then)); break;
    // known_ is left as it was, so the difference is still there and the next save meets it again.
    default:
        tell(QStringLiteral("Файл %1 на диске не такой, как его прочёл редактор; ничего не "
                            "сохранено.")
                 .arg(file));
        break;
    }
}

void EditorWindow::openFailed(const QString& path, const OpenFailure& failure)
{
    // The file edited stays the one it was, under its own lock.
    if (QFileInfo(path).absoluteFilePath() != path_)
        openingLock_.reset();
    if (!failure.spreadsheet) {
        tell(failure.message);
        return;
    }
    // An import puts the table's rows into the file being edited; path_ does not change to the
    // spreadsheet's name.
    if (askHost(this, QMessageBox::Question,
                failure.message + QStringLiteral("\nВзять вопросы и ответы из этой таблицы?"),
                {{Choice::Import, QMessageBox::AcceptRole},
                 {Choice::Cancel, QMessageBox::RejectRole}}) == Choice::Import)
        disk_.import(path);
}

void EditorWindow::chooseFileToImport()
{
    const QString chosen = chooseFile(this, QStringLiteral("Импорт таблицы"), folder(),
                                      QStringLiteral("Таблицы (*.csv *.tsv *.txt);;Все файлы (*)"));
    if (!chosen.isEmpty())
        importFile(chosen);
}

void EditorWindow::importFile(const QString& path)
{
    tell(QStringLiteral("Читаю таблицу %1…").arg(QDir::toNativeSeparators(path)));
    disk_.import(path);
}

void EditorWindow::imported(const QString& path, const Rows& rows, const QStringList& notes)
{
    Rows after = rows;
    QString how = QStringLiteral("импорт таблицы");
    // With no questions in the editor there is nothing to lose, and the rows are taken without
    // asking.
    if (model_->rowCount() > 0) {
        const Choice choice =
            askHost(this, QMessageBox::Question,
                    QStringLiteral("В таблице %1. Заменить ими вопросы редактора или "
                                   "добавить их в конец?")
                        .arg(countOf(qint64(rows.size()), "вопрос", "вопроса", "вопросов")),
                    {{Choice::Replace, QMessageBox::AcceptRole},
                     {Choice::Append, QMessageBox::AcceptRole},
                     {Choice::Cancel, QMessageBox::RejectRole}});
        if (choice == Choice::Cancel) {
            tell(QStringLiteral("Импорт отменён."));
            return;
        }
        if (choice == Choice::Append) {
            // The editor's rows first, the table's after them, so that the limit below cuts from
            // the table's end: with 3 more than kMaxRows, the last 3 go.
            after = model_->rows();
            after.insert(after.end(), rows.begin(), rows.end());
            how = QStringLiteral("добавление из таблицы");
        }
    }
    QStringList told = notes;
    if (after.size() > std::size_t(kMaxRows)) {
        const qint64 left = qint64(after.size()) - kMaxRows;
        told << QStringLiteral("%1 %2: табло читает не больше %3.")
                    .arg(russianPlural(left, "Не вошёл", "Не вошли", "Не вошли"),
                         countOf(left, "вопрос", "вопроса", "вопросов"))
                    .arg(kMaxRows);
        after.resize(kMaxRows);
    }
    // Replaces the lot as one named edit, which a single undo takes back.
    model_->replaceRows(after, how);
    told.prepend(QStringLiteral("Из таблицы %1 взято вопросов: %2.")
                     .arg(QDir::toNativeSeparators(path))
                     .arg(rows.size()));
    tell(told.join(QLatin1Char(' ')));
}

void EditorWindow::addRow()
{
    const int row = currentRow();
    // After the current question, or at the end when there is none: with 5 rows and row 2 current
    // the new one is row 3, without a current row it is row 5. False means that the limit is
    // reached.
    if (!model_->addRow(row < 0 ? model_->rowCount() : row + 1)) {
        tell(QStringLiteral("Вопросов уже %1: больше табло не прочтёт.").arg(kMaxRows));
        return;
    }
    panel_->field(RowsModel::Question)->setFocus();
}

// `by` is -1 or +1. showSelected() has already disabled the move that would leave the table: from
// row 3, up goes to 2.
void EditorWindow::moveSelected(int by)
{
    const int row = currentRow();
    model_->moveRow(row, row + by);
}

// A picture is named below the question file's folder, as the board reads it: a file
// elsewhere is refused, not copied, so that nothing is written behind the host's back.
void EditorWindow::choosePicture(int column)
{
    const int row = currentRow();
    if (row < 0)
        return;
    const QString chosen =
        chooseFile(this,
                   QString::fromUtf8(fieldName(column == RowsModel::QuestionPicture
                                                   ? Field::QuestionPictureName
                                                   : Field::AnswerPictureName)),
                   folder(), QStringLiteral("Картинки (%1)").arg(pictureNamePatterns()));
    if (!chosen.isEmpty())
        namePicture(column, chosen);
}

void EditorWindow::namePicture(int column, const QString& chosen)
{
    const int row = currentRow();
    if (row < 0)
        return;
    // Empty when the chosen file has no name below the question file's folder; the row is then
    // left as it was.
    const std::optional<QString> name = pictureNameFor(folder(), chosen);
    if (!name) {
        tell(QStringLiteral("Картинка %1 лежит вне папки файла вопросов (%2): табло её не "
                            "покажет. Положите её в эту папку или ниже и выберите снова.")
                 .arg(QDir::toNativeSeparators(chosen), QDir::toNativeSeparators(folder())));
        return;
    }
    marker_->setFolder(folder());
    // When edit() returns false the marks are still worked out again, against the folder set
    // above; after a change of the rows, rowsChanged() does it.
    if (!model_->edit(row, column, *name))
        marker_->markRows();
}

// Runs when the timer ends. Edits undone back to the saved state leave nothing to keep, so the
// draft is removed rather than written.
void EditorWindow::keepDraft()
{
    if (modified())
        disk_.keepDraft(path_, model_->rows(), settings_->settings());
    else
        dropOwnDraft();
}

// Asks what could not be asked in the constructor's course. The file is already loaded read-only
// if another editor has it; agreeing changes nothing, and refusing closes the window. No draft is
// offered in that case, as it belongs to the other editor.
void EditorWindow::begin(const std::optional<Draft>& draft)
{
    if (readOnly_) {
        if (askHost(this, QMessageBox::Question,
                    QStringLiteral("Файл %1 сейчас правит другое окно редактора (процесс %2): "
                                   "два окна на одном файле стёрли бы правки друг друга. "
                                   "Открыть его только для чтения?")
                        .arg(QDir::toNativeSeparators(path_))
                        .arg(lock_->holder()),
                    {{Choice::ReadOnly, QMessageBox::AcceptRole},
                     {Choice::Quit, QMessageBox::RejectRole}}) == Choice::Quit)
            QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        return;
    }
    // opened() sent this to files::warn() alone and gave the notice its own text, so here it
    // reaches the notice as well.
    if (lock_ && !lock_->problem().isEmpty())
        tell(lock_->problem());
    if (draft)
        offerDraft(*draft);
}

// A draft's rows and settings come back as one edit, which one undo takes back.
void EditorWindow::offerDraft(const Draft& draft)
{
    const bool newRows = draft.rows != model_->rows();
    // A draft without settings counts as no difference, and the ones read from beside the file
    // stay.
    const bool newSettings = draft.settings && *draft.settings != settings_->settings();
    // A draft equal to what was read has nothing to restore, so the host is not asked.
    if (!newRows && !newSettings)
        return;
    const Choice choice = askHost(
        this, QMessageBox::Question,
        QStringLiteral("Найден черновик несохранённых правок файла %1 (вопросов — %2). "
                       "Восстановить его?")
            .arg(QDir::toNativeSeparators(path_))
            .arg(draft.rows.size()),
        {{Choice::Restore, QMessageBox::AcceptRole}, {Choice::Discard, QMessageBox::RejectRole}});
    if (choice == Choice::Restore) {
        const QString what = QStringLiteral("восстановление черновика");
        // What is pushed until endMacro() forms one entry. The stack is then no longer at its
        // clean index, so the restored edits count as unsaved.
        undo_->beginMacro(what);
        if (newRows)
            model_->replaceRows(draft.rows, what);
        if (newSettings)
            editSettings(QString::fromUtf8(fieldName(Field::Settings)), settings_->settings(),
                         *draft.settings);
        undo_->endMacro();
        tell(QStringLiteral("Черновик восстановлен; сохраните, чтобы записать его в файл."));
    } else {
        dropOwnDraft();
        tell(QStringLiteral("Черновик отброшен."));
    }
}

} // namespace editor
