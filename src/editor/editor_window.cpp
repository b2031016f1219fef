#include "editor/editor_window.h"

#include "editor/board_strips.h"
#include "editor/edit_panel.h"
#include "editor/field_keys.h"
#include "editor/host_dialogs.h"
#include "editor/round_delegate.h"
#include "editor/row_marks.h"
#include "editor/rows_model.h"
#include "editor/strip_preview.h"
#include "questions/picture_file.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenuBar>
#include <QProcess>
#include <QSplitter>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

#include <cstdio>
#include <initializer_list>

namespace editor {

namespace {

constexpr int kDraftDelayMs = 300;
const QString kBoardFileName = QStringLiteral("tur");

// The menus, each with its commands in order, and the commands of the tool bar.
struct Menu {
    const char* title;
    std::initializer_list<Command> commands;
};
const Menu kMenus[] = {
    {"&Файл", {Command::Open, Command::Import, Command::Save, Command::Play, Command::Quit}},
    {"&Правка",
     {Command::Undo, Command::Redo, Command::AddRow, Command::DeleteRow, Command::MoveUp,
      Command::MoveDown, Command::QuestionPicture, Command::AnswerPicture}},
};
const Command kToolBar[] = {Command::Open,   Command::Import,  Command::Save,   Command::Play,
                            Command::Undo,   Command::Redo,    Command::AddRow, Command::DeleteRow,
                            Command::MoveUp, Command::MoveDown};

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

EditorWindow::EditorWindow(const QString& path, const OpenedGame& game, QWidget* parent)
    : QMainWindow(parent), path_(QFileInfo(path).absoluteFilePath()),
      model_(new RowsModel(undo_, this)), strips_(std::make_unique<BoardStrips>()),
      marker_(new RowMarker(*model_, *strips_, this)),
      startBoard_([](const QString& program, const QString& folder) {
          return QProcess::startDetached(program, {}, folder);
      })
{
    buildActions();
    buildMenus();
    setCentralWidget(buildCentre());
    resize(1280, 800);

    draftTimer_.setSingleShot(true);
    draftTimer_.setInterval(kDraftDelayMs);
    connect(&draftTimer_, &QTimer::timeout, this, &EditorWindow::keepDraft);
    connect(&undo_, &QUndoStack::indexChanged, &draftTimer_, qOverload<>(&QTimer::start));
    connect(&undo_, &QUndoStack::cleanChanged, this, &EditorWindow::updateTitle);
    connect(model_, &RowsModel::rowsChanged, this, &EditorWindow::rowsChanged);
    connect(model_, &RowsModel::rowTouched, this, &EditorWindow::selectRow);
    connect(marker_, &RowMarker::marked, this, &EditorWindow::showSelected);
    connect(&disk_, &EditorDisk::saved, this, &EditorWindow::saved);
    connect(&disk_, &EditorDisk::opened, this, &EditorWindow::opened);
    connect(&disk_, &EditorDisk::openFailed, this, &EditorWindow::openFailed);
    connect(&disk_, &EditorDisk::imported, this, &EditorWindow::imported);
    connect(&disk_, &EditorDisk::importFailed, this,
            [this](const QString&, const QString& message) { tell(message); });
    connect(&disk_, &EditorDisk::draftFailed, this, [this](const QString& error) { tell(error); });

    opened(path_, game);
    table_->setFocus();
}

EditorWindow::~EditorWindow() = default;

void EditorWindow::buildActions()
{
    for (const CommandRow* row = commandRowsBegin(); row != commandRowsEnd(); ++row) {
        auto* action = new QAction(QString::fromUtf8(row->name), this);
        action->setToolTip(QString::fromUtf8(row->tip));
        action->setStatusTip(QString::fromUtf8(row->tip));
        action->setShortcuts(keysOf(*row));
        const Command command = row->command;
        connect(action, &QAction::triggered, this, [this, command] { run(command); });
        actions_[command] = action;
    }
    actions_[Command::Undo]->setEnabled(false);
    actions_[Command::Redo]->setEnabled(false);
    connect(&undo_, &QUndoStack::canUndoChanged, actions_[Command::Undo], &QAction::setEnabled);
    connect(&undo_, &QUndoStack::canRedoChanged, actions_[Command::Redo], &QAction::setEnabled);
}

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

QWidget* EditorWindow::buildCentre()
{
    table_ = new QTableView;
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
    table_->setDragDropOverwriteMode(false);
    table_->setTabKeyNavigation(false);
    table_->setWordWrap(false);
    table_->verticalHeader()->hide();
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
    QHeaderView* header = table_->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setSectionResizeMode(RowsModel::Question, QHeaderView::Stretch);
    header->setSectionResizeMode(RowsModel::Answer, QHeaderView::Stretch);
    table_->setColumnWidth(RowsModel::Round, 44);
    table_->setColumnWidth(RowsModel::Number, 36);
    table_->setColumnWidth(RowsModel::QuestionPicture, 150);
    table_->setColumnWidth(RowsModel::AnswerPicture, 150);
    table_->setColumnWidth(RowsModel::Marks, 170);
    connect(table_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &EditorWindow::showSelected);
    // A screen reader selects a row without making it current (AT-SPI's actions on a cell and
    // on the table); the row selected is the one the fields and the preview are for.
    connect(table_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        const QModelIndexList selected = table_->selectionModel()->selectedIndexes();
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

    preview_ = new StripPreview(*strips_);

    auto* below = new QWidget;
    auto* layout = new QHBoxLayout(below);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel_, 1);
    layout->addWidget(preview_, 0);
    auto* split = new QSplitter(Qt::Vertical);
    split->addWidget(table_);
    split->addWidget(below);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 0);
    split->setChildrenCollapsible(false);
    // The preview whole below the table on a 1280x800 screen.
    split->setSizes({330, 420});

    setTabOrder(table_, panel_->field(RowsModel::Question));
    return split;
}

void EditorWindow::run(Command command)
{
    switch (command) {
    case Command::Open: chooseFileToOpen(); break;
    case Command::Import: chooseFileToImport(); break;
    case Command::Save: save(); break;
    case Command::Play: play(); break;
    case Command::Undo: undo_.undo(); break;
    case Command::Redo: undo_.redo(); break;
    case Command::AddRow: addRow(); break;
    case Command::DeleteRow: model_->deleteRow(currentRow()); break;
    case Command::MoveUp: moveSelected(-1); break;
    case Command::MoveDown: moveSelected(+1); break;
    case Command::QuestionPicture: choosePicture(RowsModel::QuestionPicture); break;
    case Command::AnswerPicture: choosePicture(RowsModel::AnswerPicture); break;
    case Command::Quit: close(); break;
    }
}

bool EditorWindow::modified() const { return !undo_.isClean(); }

int EditorWindow::currentRow() const
{
    const QModelIndex current = table_->selectionModel()->currentIndex();
    return current.isValid() ? current.row() : -1;
}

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
    showSelected();
}

void EditorWindow::tell(const QString& text)
{
    notice_ = text;
    panel_->setNotice(text);
    std::fputs(qPrintable(QStringLiteral("triviada --edit: ") + text + QLatin1Char('\n')), stderr);
}

void EditorWindow::updateTitle()
{
    setWindowTitle(QStringLiteral("%1 — %2%3")
                       .arg(editorTitle(), QFileInfo(path_).fileName(),
                            modified() ? QStringLiteral("*") : QString()));
}

void EditorWindow::rowsChanged()
{
    marker_->markRows();
    showSelected();
}

void EditorWindow::showSelected()
{
    const int row = currentRow();
    const bool shown = row >= 0 && row < model_->rowCount();
    const Row* texts = shown ? &model_->rows()[std::size_t(row)] : nullptr;
    panel_->showRow(texts, shown ? &model_->marks(row) : nullptr);
    preview_->showRow(texts ? *texts : Row());
    actions_[Command::DeleteRow]->setEnabled(shown);
    actions_[Command::MoveUp]->setEnabled(shown && row > 0);
    actions_[Command::MoveDown]->setEnabled(shown && row + 1 < model_->rowCount());
    actions_[Command::QuestionPicture]->setEnabled(shown);
    actions_[Command::AnswerPicture]->setEnabled(shown);
}

QString EditorWindow::folder() const { return QFileInfo(path_).absolutePath(); }

void EditorWindow::save(std::function<void()> then)
{
    const int ticket = ++saveTicket_;
    savedIndex_[ticket] = undo_.index();
    afterSave_ = std::move(then);
    tell(QStringLiteral("Сохраняю %1…").arg(QDir::toNativeSeparators(path_)));
    disk_.save(path_, model_->rows(), ticket);
}

// Only the newest save clears the unsaved mark, and only if nothing was edited since it
// was asked for: an older save's rows are not what the window holds.
void EditorWindow::saved(int ticket, const SaveOutcome& outcome)
{
    const int index = savedIndex_[ticket];
    savedIndex_.erase(ticket);
    const bool newest = ticket == saveTicket_;
    if (!outcome.saved) {
        if (newest)
            afterSave_ = nullptr;
        tell(outcome.error + QStringLiteral(" Правки не потеряны: они в редакторе и в черновике."));
        return;
    }
    if (!newest)
        return;
    if (undo_.index() == index) {
        undo_.setClean();
        draftTimer_.stop();
        disk_.dropDraft(path_);
    }
    QString text = QStringLiteral("Сохранено: %1.").arg(QDir::toNativeSeparators(path_));
    if (!outcome.backup.isEmpty())
        text +=
            QStringLiteral(" Прежний файл — в %1.").arg(QDir::toNativeSeparators(outcome.backup));
    tell(text);
    updateTitle();
    if (auto then = std::exchange(afterSave_, nullptr))
        then();
}

void EditorWindow::play()
{
    if (QFileInfo(path_).fileName() != kBoardFileName) {
        tell(QStringLiteral("Табло читает только файл «%1» в своей папке, а этот называется «%2». "
                            "Сохраните вопросы в файл «%1», чтобы играть.")
                 .arg(kBoardFileName, QFileInfo(path_).fileName()));
        return;
    }
    save([this] {
        if (startBoard_(QCoreApplication::applicationFilePath(), folder()))
            tell(QStringLiteral("Сохранено, табло открывается с вопросами из %1.")
                     .arg(QDir::toNativeSeparators(path_)));
        else
            tell(QStringLiteral("Не удалось открыть табло (%1).")
                     .arg(QCoreApplication::applicationFilePath()));
    });
}

bool EditorWindow::askToSave(const QString& before, std::function<void()> then)
{
    if (!modified()) {
        then();
        return true;
    }
    switch (askHost(this, QMessageBox::Question,
                    QStringLiteral("Вопросы изменены и не сохранены. Сохранить их %1?").arg(before),
                    {{"&Сохранить", QMessageBox::AcceptRole},
                     {"&Не сохранять", QMessageBox::DestructiveRole},
                     {"&Отмена", QMessageBox::RejectRole}})) {
    case 0: save(std::move(then)); return true;
    case 1:
        draftTimer_.stop();
        disk_.dropDraft(path_);
        then();
        return true;
    default: return false;
    }
}

void EditorWindow::closeEvent(QCloseEvent* event)
{
    if (closing_ || !modified()) {
        event->accept();
        emit closed();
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
            chooseFile(this, QStringLiteral("Открыть файл вопросов"), folder(),
                       QStringLiteral("Файл вопросов (tur tur.* *.txt);;Все файлы (*)"));
        if (!chosen.isEmpty())
            openFile(chosen);
    });
}

void EditorWindow::openFile(const QString& path)
{
    tell(QStringLiteral("Открываю %1…").arg(QDir::toNativeSeparators(path)));
    disk_.open(path);
}

void EditorWindow::opened(const QString& path, const OpenedGame& game)
{
    path_ = QFileInfo(path).absoluteFilePath();
    marker_->setFolder(folder());
    model_->reset(game.rows);
    undo_.setClean();
    // The file as it is needs no draft, and a draft still to be offered stays.
    draftTimer_.stop();
    updateTitle();
    QStringList notes = game.notes;
    if (game.missing)
        notes.prepend(QStringLiteral("Файла %1 ещё нет: он появится при первом сохранении.")
                          .arg(QDir::toNativeSeparators(path_)));
    else
        notes.prepend(QStringLiteral("Открыт %1: вопросов — %2.")
                          .arg(QDir::toNativeSeparators(path_))
                          .arg(game.rows.size()));
    tell(notes.join(QLatin1Char(' ')));
    selectRow(0);
}

void EditorWindow::openFailed(const QString& path, const OpenFailure& failure)
{
    if (!failure.spreadsheet) {
        tell(failure.message);
        return;
    }
    if (askHost(this, QMessageBox::Question,
                failure.message + QStringLiteral("\nВзять вопросы и ответы из этой таблицы?"),
                {{"&Импорт", QMessageBox::AcceptRole}, {"&Отмена", QMessageBox::RejectRole}}) == 0)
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
    if (model_->rowCount() > 0) {
        const int choice =
            askHost(this, QMessageBox::Question,
                    QStringLiteral("В таблице %1 вопросов. Заменить ими вопросы редактора или "
                                   "добавить их в конец?")
                        .arg(rows.size()),
                    {{"&Заменить", QMessageBox::AcceptRole},
                     {"&Добавить в конец", QMessageBox::AcceptRole},
                     {"&Отмена", QMessageBox::RejectRole}});
        if (choice == 2) {
            tell(QStringLiteral("Импорт отменён."));
            return;
        }
        if (choice == 1) {
            after = model_->rows();
            after.insert(after.end(), rows.begin(), rows.end());
            how = QStringLiteral("добавление из таблицы");
        }
    }
    QStringList told = notes;
    if (after.size() > std::size_t(kMaxRows)) {
        told << QStringLiteral("Не вошли %1 вопросов: табло читает не больше %2.")
                    .arg(after.size() - kMaxRows)
                    .arg(kMaxRows);
        after.resize(kMaxRows);
    }
    model_->replaceRows(after, how);
    told.prepend(QStringLiteral("Из таблицы %1 взято вопросов: %2.")
                     .arg(QDir::toNativeSeparators(path))
                     .arg(rows.size()));
    tell(told.join(QLatin1Char(' ')));
}

void EditorWindow::addRow()
{
    const int row = currentRow();
    if (!model_->addRow(row < 0 ? model_->rowCount() : row + 1)) {
        tell(QStringLiteral("Вопросов уже %1: больше табло не прочтёт.").arg(kMaxRows));
        return;
    }
    panel_->field(RowsModel::Question)->setFocus();
}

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
    const QString chosen = chooseFile(
        this,
        QString::fromUtf8(fieldName(column == RowsModel::QuestionPicture
                                        ? Field::QuestionPictureName
                                        : Field::AnswerPictureName)),
        folder(),
        QStringLiteral("Картинки (*%1)").arg(pictureEndings().join(QStringLiteral(" *"))));
    if (!chosen.isEmpty())
        namePicture(column, chosen);
}

void EditorWindow::namePicture(int column, const QString& chosen)
{
    const int row = currentRow();
    if (row < 0)
        return;
    // Told from the names alone, without the disk: a link out of the folder is found when
    // the picture is read for its mark, as the board would refuse it.
    const QString name = QDir(folder()).relativeFilePath(QDir::cleanPath(chosen));
    if (name.startsWith(QLatin1String("../")) || name == QLatin1String("..") ||
        QDir::isAbsolutePath(name)) {
        tell(QStringLiteral("Картинка %1 лежит вне папки файла вопросов (%2): табло её не "
                            "покажет. Положите её в эту папку или ниже и выберите снова.")
                 .arg(QDir::toNativeSeparators(chosen), QDir::toNativeSeparators(folder())));
        return;
    }
    marker_->setFolder(folder());
    if (!model_->edit(row, column, name))
        marker_->markRows();
}

void EditorWindow::keepDraft()
{
    if (modified())
        disk_.keepDraft(path_, model_->rows());
    else
        disk_.dropDraft(path_);
}

void EditorWindow::offerDraft(const Rows& draft)
{
    if (draft == model_->rows())
        return;
    const int choice = askHost(
        this, QMessageBox::Question,
        QStringLiteral("Найден черновик несохранённых правок файла %1 (вопросов — %2). "
                       "Восстановить его?")
            .arg(QDir::toNativeSeparators(path_))
            .arg(draft.size()),
        {{"&Восстановить", QMessageBox::AcceptRole}, {"&Отбросить", QMessageBox::RejectRole}});
    if (choice == 0) {
        model_->replaceRows(draft, QStringLiteral("восстановление черновика"));
        tell(QStringLiteral("Черновик восстановлен; сохраните, чтобы записать его в файл."));
    } else {
        disk_.dropDraft(path_);
        tell(QStringLiteral("Черновик отброшен."));
    }
}

} // namespace editor
