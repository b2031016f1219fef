// The question editor's window on the offscreen platform: every kind of edit undone and
// redone exactly, rows moved across a round's edge, the limit of 100 questions, typed line
// breaks, the round column and its edge, the unsaved mark of the title, a save that fails,
// «Играть», the row marks, the names every control is found by.
#include "editor_parts.h"
#include "rows_text.h"
#include "test_support.h"

#include "check/question_check.h"
#include "check/strip_fit.h"
#include "editor/draft_store.h"
#include "editor/edit_panel.h"
#include "editor/editor_lock.h"
#include "editor/editor_names.h"
#include "editor/editor_window.h"
#include "editor/row_marks.h"
#include "editor/rows_model.h"
#include "editor/strip_preview.h"
#include "editor/wrap_field.h"
#include "questions/game_settings.h"

#include <QAction>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QtTest>

#include <cstdio>
#include <memory>
#include <sys/stat.h>

using editor::Choice;
using editor::Command;
using editor::EditorWindow;
using editor::Field;
using editor::Row;
using editor::Rows;
using editor::RowsModel;

namespace {

// Every row gets a text of its own, counted from 1: index 2 holds "Вопрос 3" and "Ответ 3", both
// pictures empty. Because no two rows are alike, a row moved, lost or doubled shows up when the
// tables are compared. The prefix changes the questions alone.
Rows numbered(int n, const QString& prefix = QStringLiteral("Вопрос"))
{
    Rows rows;
    for (int k = 1; k <= n; ++k)
        rows.push_back({QStringLiteral("%1 %2").arg(prefix).arg(k),
                        QStringLiteral("Ответ %1").arg(k), QString(), QString()});
    return rows;
}

QString describe(EditorWindow& window) { return rowsText(editor_parts::model(window).rows()); }

// Answers the next modal window of type W the window opens, once it is up: `answer` does it
// and says whether it could.
template <typename W>
class ModalAnswer : public QObject {
  public:
    explicit ModalAnswer(std::function<bool(W*)> answer) : answer_(std::move(answer))
    {
        connect(&poll_, &QTimer::timeout, this, [this] {
            auto* modal = qobject_cast<W*>(QApplication::activeModalWidget());
            if (!modal || !answer_(modal))
                return;
            poll_.stop();
            pressed = true;
        });
        poll_.start(10);
    }
    bool pressed = false;

  private:
    std::function<bool(W*)> answer_;
    QTimer poll_;
};

// Presses the button of this name on the next question box the window asks.
class BoxAnswer : public ModalAnswer<QMessageBox> {
  public:
    explicit BoxAnswer(const QString& button)
        : ModalAnswer([button](QMessageBox* box) {
              for (QAbstractButton* candidate : box->buttons())
                  if (candidate->accessibleName() == button) {
                      candidate->click();
                      return true;
                  }
              return false;
          })
    {
    }
};

// Chooses this file in the next file dialog the window opens, its name typed in the
// dialog's field of the name, as the host types it.
class FileDialogAnswer : public ModalAnswer<QFileDialog> {
  public:
    explicit FileDialogAnswer(const QString& path)
        : ModalAnswer([path](QFileDialog* dialog) {
              dialog->setDirectory(QFileInfo(path).path());
              dialog->findChild<QLineEdit*>("fileNameEdit")->setText(QFileInfo(path).fileName());
              QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
              return true;
          })
    {
    }
};

// A box's button as the window names it: its choice without the "&".
QString choiceText(Choice choice)
{
    return QString::fromUtf8(editor::choiceName(choice)).remove('&');
}

// The first line of a file, or "(none)".
QString fileLine(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("(none)");
    return QString::fromUtf8(file.readLine()).trimmed();
}

// Types a text as the keyboard would, a key event a letter, Cyrillic too.
void type(QWidget* widget, const QString& text)
{
    // The events are sent straight to the widget, so it needs no focus and has handled every
    // letter by the time this returns. The key code says nothing; the letter travels in the
    // event's text, which is what a line edit inserts.
    for (QChar letter : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(letter));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(letter));
        QApplication::sendEvent(widget, &release);
    }
}

QAction* action(EditorWindow& window, Command command)
{
    return editor_parts::action(window, command);
}

// The window's visible widget of this accessible name, or none.
QWidget* visibleNamed(QWidget& window, const QString& name)
{
    for (QWidget* widget : window.findChildren<QWidget*>())
        if (widget->accessibleName() == name && widget->isVisible())
            return widget;
    return nullptr;
}

// The cursor at a field's end, where the host's End puts it.
void toEnd(QWidget* field)
{
    if (auto* wrap = qobject_cast<editor::WrapField*>(field))
        wrap->moveToEnd();
    else
        static_cast<QLineEdit*>(field)->end(false);
}

} // namespace

class EditorWindowTest : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void cleanup();
    void everyEditIsUndoneAndRedone_data();
    void everyEditIsUndoneAndRedone();
    void typingInAFieldIsOneEdit();
    void aRowMovedDownAcrossTheRoundsEdgeChangesItsRound();
    void theRoundColumnAndItsEdge();
    void aHundredthRowIsTheLast();
    void aTypedLineBreakBecomesASpace();
    void theTitleMarksUnsavedEdits();
    void aFailedSaveKeepsTheEditsAndTheMark();
    void playStartsTheBoardOnItsOwnFile_data();
    void playStartsTheBoardOnItsOwnFile();
    void aFileChangedOnDiskUnderEditsAsks_data();
    void aFileChangedOnDiskUnderEditsAsks();
    void aFileChangedOnDiskWhileOpenIsSeen();
    void aSecondWindowOnAFileReadsOnly();
    void aWriteProtectedFileIsReplacedOnlyWhenAsked_data();
    void aWriteProtectedFileIsReplacedOnlyWhenAsked();
    void saveAsEditsTheFileChosen();
    void theGamesSettingsAreBesideTheTableAndSavedWithIt();
    void aSettingsChangeIsUndoneLikeARowEdit_data();
    void aSettingsChangeIsUndoneLikeARowEdit();
    void aSettingsChangeIsKeptInTheDraft();
    void aLongQuestionShowsWholeInItsField();
    void rowsAreMarkedAsTheCheckSays();
    void aPictureIsNamedBelowTheFolderOnly();
    void aDraftStaysUntilTheHostChooses();
    void closingWithUnsavedEditsAsks_data();
    void closingWithUnsavedEditsAsks();
    void everyCommandAndFieldIsThereByItsName();
    void tabGoesFromTheTableToTheFields();
    void aRowSelectedByAScreenReaderIsTheOneEdited();

  private:
    // The rows are handed over in memory and no file is written, so the file exists only once the
    // window has saved it. The name may hold a subfolder, as in "folder/tur".
    EditorWindow& open(const Rows& rows, const QString& name = QStringLiteral("tur"));
    void perform(const QString& edit);

    // Declared before the window, so that it is destroyed after it.
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<EditorWindow> window_;
};

void EditorWindowTest::init()
{
    prepareApplication();
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
}

void EditorWindowTest::cleanup()
{
    // The window goes first, while the folder its file belongs to still exists.
    window_.reset();
    dir_.reset();
}

EditorWindow& EditorWindowTest::open(const Rows& rows, const QString& name)
{
    editor::OpenedGame game;
    game.rows = rows;
    window_ = std::make_unique<EditorWindow>(dir_->filePath(name), game);
    window_->show();
    // QVERIFY cannot be used here, as it returns no value from a function that must return a
    // reference; a window that never shows ends the whole run instead.
    if (!QTest::qWaitForWindowExposed(window_.get()))
        qFatal("the editor's window is not shown");
    return *window_;
}

void EditorWindowTest::perform(const QString& edit)
{
    EditorWindow& window = *window_;
    RowsModel& model = editor_parts::model(window);
    editor::EditPanel& panel = *editor_parts::panel(window);
    if (edit == "question typed in the table") {
        model.setData(model.index(2, RowsModel::Question), "Новый вопрос", Qt::EditRole);
    } else if (edit == "answer typed in the panel") {
        toEnd(panel.field(RowsModel::Answer));
        type(panel.field(RowsModel::Answer), " и ещё");
    } else if (edit == "question's picture named in the table") {
        model.setData(model.index(2, RowsModel::QuestionPicture), "znaki/1.png", Qt::EditRole);
    } else if (edit == "answer's picture typed in the panel") {
        type(panel.field(RowsModel::AnswerPicture), "a.png");
    } else if (edit == "row added") {
        action(window, Command::AddRow)->trigger();
    } else if (edit == "row deleted") {
        action(window, Command::DeleteRow)->trigger();
    } else if (edit == "row moved up") {
        action(window, Command::MoveUp)->trigger();
    } else if (edit == "row moved down") {
        action(window, Command::MoveDown)->trigger();
    } else if (edit == "row dragged between rows") {
        std::unique_ptr<QMimeData> data(model.mimeData({model.index(2, 0)}));
        QVERIFY(model.dropMimeData(data.get(), Qt::MoveAction, 8, 0, QModelIndex()));
    } else if (edit == "row dragged onto a row") {
        std::unique_ptr<QMimeData> data(model.mimeData({model.index(2, 0)}));
        QVERIFY(model.dropMimeData(data.get(), Qt::MoveAction, -1, -1, model.index(0, 3)));
    } else if (edit.startsWith("import")) {
        const QString csv = dir_->filePath("table.csv");
        QVERIFY(writeFile(csv, "Вопрос;Ответ\n\"Один; два\";три\nчетыре;пять\n"));
        BoxAnswer answer(edit == "import replacing" ? "Заменить" : "Добавить в конец");
        const int before = editor_parts::undoStack(window).index();
        window.importFile(csv);
        QTRY_VERIFY(editor_parts::undoStack(window).index() != before);
        QVERIFY(answer.pressed);
    } else if (edit == "draft restored") {
        Rows draft = numbered(12, "Черновик");
        BoxAnswer answer("Восстановить");
        window.offerDraft(draft);
        QVERIFY(answer.pressed);
    } else {
        QFAIL(qPrintable("no such edit: " + edit));
    }
}

void EditorWindowTest::everyEditIsUndoneAndRedone_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("command"); // what Undo and Redo say they would do
    const std::pair<const char*, const char*> edits[] = {
        {"question typed in the table", "правку вопроса 3"},
        {"answer typed in the panel", "правку ответа 3"},
        {"question's picture named in the table", "правку картинки к вопросу 3"},
        {"answer's picture typed in the panel", "правку картинки к ответу 3"},
        {"row added", "новый вопрос 4"},
        {"row deleted", "удаление вопроса 3"},
        {"row moved up", "перестановку вопроса 3 на место 2"},
        {"row moved down", "перестановку вопроса 3 на место 4"},
        {"row dragged between rows", "перестановку вопроса 3 на место 8"},
        {"row dragged onto a row", "перестановку вопроса 3 на место 1"},
        {"import replacing", "импорт таблицы"},
        {"import appending", "добавление из таблицы"},
        {"draft restored", "восстановление черновика"},
    };
    for (const auto& [edit, command] : edits)
        QTest::newRow(edit) << QString::fromLatin1(edit) << QString::fromUtf8(command);
}

// Each edit is one command: undone, the rows are those before it; redone, those after it.
void EditorWindowTest::everyEditIsUndoneAndRedone()
{
    QFETCH(QString, edit);
    EditorWindow& window = open(numbered(10));
    editor_parts::selectRow(window, 2);
    const QString before = describe(window);
    const int index = editor_parts::undoStack(window).index();
    perform(edit);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(editor_parts::undoStack(window).index(), index + 1);
    const QString after = describe(window);
    QVERIFY2(after != before, qPrintable(after));
    QVERIFY(editor_parts::modified(window));

    // The menu names the command; the tool bar's button keeps its short name.
    QFETCH(QString, command);
    QAction* undo = action(window, Command::Undo);
    QCOMPARE(undo->text(), "Отменить " + command);
    QCOMPARE(undo->iconText(), QString("Отменить"));

    undo->trigger();
    QCOMPARE(describe(window), before);
    QVERIFY(!editor_parts::modified(window));
    QCOMPARE(action(window, Command::Redo)->text(), "Повторить " + command);
    action(window, Command::Redo)->trigger();
    QCOMPARE(describe(window), after);
    QVERIFY(editor_parts::modified(window));
}

// Letters typed one after another in one field undo together; a field of another row is
// another edit.
void EditorWindowTest::typingInAFieldIsOneEdit()
{
    EditorWindow& window = open(numbered(3));
    editor_parts::selectRow(window, 0);
    auto* question =
        static_cast<editor::WrapField*>(editor_parts::panel(window)->field(RowsModel::Question));
    toEnd(question);
    type(question, "абв");
    editor_parts::selectRow(window, 1);
    toEnd(question);
    type(question, "где");
    QCOMPARE(editor_parts::model(window).rows()[0].question, QString("Вопрос 1абв"));
    QCOMPARE(editor_parts::model(window).rows()[1].question, QString("Вопрос 2где"));
    QCOMPARE(editor_parts::undoStack(window).count(), 2);
    editor_parts::undoStack(window).undo();
    QCOMPARE(editor_parts::model(window).rows()[1].question, QString("Вопрос 2"));
    QCOMPARE(editor_parts::model(window).rows()[0].question, QString("Вопрос 1абв"));
    // The field shows the row as it now is.
    QCOMPARE(question->text(), QString("Вопрос 2"));
}

void EditorWindowTest::aRowMovedDownAcrossTheRoundsEdgeChangesItsRound()
{
    EditorWindow& window = open(numbered(10));
    RowsModel& model = editor_parts::model(window);
    editor_parts::selectRow(window, 6);
    QCOMPARE(model.data(model.index(6, RowsModel::Round), Qt::DisplayRole).toInt(), 1);
    QCOMPARE(model.data(model.index(6, RowsModel::Number), Qt::DisplayRole).toInt(), 7);
    action(window, Command::MoveDown)->trigger();
    QCOMPARE(model.rows()[7].question, QString("Вопрос 7"));
    QCOMPARE(model.rows()[6].question, QString("Вопрос 8"));
    QCOMPARE(model.data(model.index(7, RowsModel::Round), Qt::DisplayRole).toInt(), 2);
    QCOMPARE(model.data(model.index(7, RowsModel::Number), Qt::DisplayRole).toInt(), 1);
    // The moved row stays selected, and goes back up with the key.
    QCOMPARE(editor_parts::currentRow(window), 7);
    action(window, Command::MoveUp)->trigger();
    QCOMPARE(model.rows()[6].question, QString("Вопрос 7"));
    QCOMPARE(editor_parts::currentRow(window), 6);
}

void EditorWindowTest::theRoundColumnAndItsEdge()
{
    EditorWindow& window = open(numbered(15));
    RowsModel& model = editor_parts::model(window);
    for (int row = 0; row < 15; ++row) {
        QCOMPARE(model.data(model.index(row, RowsModel::Round), Qt::DisplayRole).toInt(),
                 row / 7 + 1);
        QCOMPARE(model.data(model.index(row, RowsModel::Number), Qt::DisplayRole).toInt(),
                 row % 7 + 1);
    }
    QCOMPARE(model.headerData(RowsModel::Round, Qt::Horizontal, Qt::DisplayRole).toString(),
             QString("Тур"));
    // The edge after the seventh row is drawn across the table, and none inside a round.
    QTableView* table = editor_parts::table(window);
    editor_parts::selectRow(window, 14);
    table->scrollToTop();
    const QImage shot = table->viewport()->grab().toImage();
    const auto edgeColour = [&](int row) {
        const int y = table->rowViewportPosition(row) + table->rowHeight(row) - 2;
        return shot.pixelColor(table->columnViewportPosition(RowsModel::Question) + 20, y);
    };
    QCOMPARE(edgeColour(6), QColor(0x20, 0x40, 0xa0));
    QVERIFY(edgeColour(5) != QColor(0x20, 0x40, 0xa0));
}

// A question file holds at most 100 questions.
constexpr int kRows = 100;

void EditorWindowTest::aHundredthRowIsTheLast()
{
    EditorWindow& window = open(numbered(kRows));
    editor_parts::selectRow(window, 50);
    const int index = editor_parts::undoStack(window).index();
    action(window, Command::AddRow)->trigger();
    QCOMPARE(editor_parts::model(window).rowCount(), kRows);
    QCOMPARE(editor_parts::undoStack(window).index(), index);
    QVERIFY2(editor_parts::notice(window).contains("100"),
             qPrintable(editor_parts::notice(window)));
    // Under the limit a row is added after the selected one.
    action(window, Command::DeleteRow)->trigger();
    action(window, Command::AddRow)->trigger();
    QCOMPARE(editor_parts::model(window).rowCount(), kRows);
    QCOMPARE(editor_parts::model(window).rows()[51].question, QString());
}

void EditorWindowTest::aTypedLineBreakBecomesASpace()
{
    EditorWindow& window = open(numbered(2));
    RowsModel& model = editor_parts::model(window);
    model.setData(model.index(0, RowsModel::Question), "Первая\nвторая\r\nтретья", Qt::EditRole);
    model.setData(model.index(1, RowsModel::Answer), QString("а\u2028б"), Qt::EditRole);
    QCOMPARE(model.rows()[0].question, QString("Первая вторая третья"));
    QCOMPARE(model.rows()[1].answer, QString("а б"));
}

void EditorWindowTest::theTitleMarksUnsavedEdits()
{
    EditorWindow& window = open(numbered(3));
    QCOMPARE(window.windowTitle(), QString("Подготовка вопросов — tur"));
    editor_parts::model(window).edit(0, RowsModel::Answer, "Другой ответ");
    QCOMPARE(window.windowTitle(), QString("Подготовка вопросов — tur*"));
    editor_parts::undoStack(window).undo();
    QCOMPARE(window.windowTitle(), QString("Подготовка вопросов — tur"));
    editor_parts::undoStack(window).redo();
    action(window, Command::Save)->trigger();
    QTRY_COMPARE(window.windowTitle(), QString("Подготовка вопросов — tur"));
    QVERIFY2(editor_parts::notice(window).startsWith("Сохранено"),
             qPrintable(editor_parts::notice(window)));
    QFile saved(editor_parts::path(window));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), editor::turBytes(editor_parts::model(window).rows()));
    // A plain game stays its question file alone.
    QVERIFY(!QFileInfo::exists(editor_parts::path(window) + ".настройки"));
}

// The folder named is a file: no one, root included, can save there.
void EditorWindowTest::aFailedSaveKeepsTheEditsAndTheMark()
{
    QVERIFY(writeFile(dir_->filePath("folder"), "not a folder"));
    EditorWindow& window = open(numbered(3), "folder/tur");
    editor_parts::model(window).edit(1, RowsModel::Question, "Не потерять");
    const QString rows = describe(window);
    action(window, Command::Save)->trigger();
    QTRY_VERIFY2(editor_parts::notice(window).contains("Правки не потеряны"),
                 qPrintable(editor_parts::notice(window)));
    QVERIFY2(editor_parts::notice(window).contains("folder"),
             qPrintable(editor_parts::notice(window)));
    QCOMPARE(describe(window), rows);
    QVERIFY(editor_parts::modified(window));
    QCOMPARE(window.windowTitle(), QString("Подготовка вопросов — tur*"));
}

void EditorWindowTest::playStartsTheBoardOnItsOwnFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("tur") << "tur";
    QTest::newRow("a name of its own, with a space") << "вопросы ПДД.txt";
    QTest::newRow("a name that looks like an option") << "--check";
}

// The board is started on the saved file by its full path, in the file's folder: a name
// with a space or one that begins with "-" is the file, never an option.
void EditorWindowTest::playStartsTheBoardOnItsOwnFile()
{
    QFETCH(QString, name);
    EditorWindow& window = open(numbered(7), name);
    editor_parts::model(window).edit(0, RowsModel::Question, "Сыграть");
    QStringList started;
    window.setBoardStarter(
        [&](const QString& program, const QStringList& arguments, const QString& folder) {
            started << program << arguments << folder;
            return true;
        });
    action(window, Command::Play)->trigger();
    QTRY_COMPARE(started.size(), 3);
    QCOMPARE(started[0], QCoreApplication::applicationFilePath());
    QCOMPARE(started[1], dir_->filePath(name));
    QCOMPARE(started[2], dir_->path());
    // The board starts on the saved file.
    QVERIFY(!editor_parts::modified(window));
    QFile saved(editor_parts::path(window));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QVERIFY(saved.readAll().startsWith("Сыграть\n"));
}

void EditorWindowTest::aFileChangedOnDiskUnderEditsAsks_data()
{
    QTest::addColumn<int>("choice");
    QTest::addColumn<QString>("file"); // the file once it is answered
    QTest::addColumn<QString>("rows"); // the window's first question then
    QTest::addColumn<bool>("modified");
    QTest::addColumn<QString>("backup"); // tur.bak's first line, or none
    QTest::newRow("theirs") << int(Choice::TakeTheirs) << "Их вопрос"
                            << "Их вопрос" << false << "(none)";
    QTest::newRow("mine") << int(Choice::KeepMine) << "Мой вопрос"
                          << "Мой вопрос" << false << "Их вопрос";
    QTest::newRow("cancel") << int(Choice::Cancel) << "Их вопрос"
                            << "Мой вопрос" << true << "(none)";
}

// A colleague saves the file while the window has edits: the save does not write over it,
// and the host chooses. Theirs: the window shows the file, and Ctrl+Z brings the edits back.
// Mine: the file is replaced, theirs kept as the backup.
void EditorWindowTest::aFileChangedOnDiskUnderEditsAsks()
{
    QFETCH(int, choice);
    QFETCH(QString, file);
    QFETCH(QString, rows);
    QFETCH(bool, modified);
    QFETCH(QString, backup);
    const QString path = dir_->filePath("tur");
    QVERIFY(writeFile(path, "Вопрос 1\nОтвет 1\n"));
    EditorWindow& window = open(numbered(1));
    editor_parts::model(window).edit(0, RowsModel::Question, "Мой вопрос");
    QVERIFY(writeFile(path, "Их вопрос\nИх ответ\n"));
    BoxAnswer answer(choiceText(Choice(choice)));
    action(window, Command::Save)->trigger();
    QTRY_VERIFY(answer.pressed);
    QTRY_COMPARE(editor_parts::model(window).rows()[0].question, rows);
    QTRY_COMPARE(editor_parts::modified(window), modified);
    QTRY_COMPARE(fileLine(path), file);
    QCOMPARE(fileLine(path + ".bak"), backup);
    if (Choice(choice) == Choice::TakeTheirs) {
        editor_parts::undoStack(window).undo();
        QCOMPARE(editor_parts::model(window).rows()[0].question, QString("Мой вопрос"));
    }
}

// Without edits, a file changed on the disk is shown as it is now; with edits, the host is
// asked as soon as it is seen, not only at the save.
void EditorWindowTest::aFileChangedOnDiskWhileOpenIsSeen()
{
    const QString path = dir_->filePath("tur");
    QVERIFY(writeFile(path, "Вопрос 1\nОтвет 1\n"));
    EditorWindow& window = open(numbered(1));
    QVERIFY(writeFile(path, "Новый с диска\nОтвет\n"));
    QTRY_COMPARE_WITH_TIMEOUT(editor_parts::model(window).rows()[0].question,
                              QString("Новый с диска"), 10000);
    QVERIFY(!editor_parts::modified(window));

    editor_parts::model(window).edit(0, RowsModel::Answer, "Мой ответ");
    BoxAnswer answer(choiceText(Choice::KeepMine));
    // Replaced by a rename, as editors save: the watch goes on with the new file.
    QVERIFY(writeFile(path + ".new", "Ещё новее\nОтвет\n"));
    QVERIFY(QFile::rename(path + ".new", path) ||
            (QFile::remove(path) && QFile::rename(path + ".new", path)));
    QTRY_VERIFY_WITH_TIMEOUT(answer.pressed, 10000);
    QCOMPARE(editor_parts::model(window).rows()[0].answer, QString("Мой ответ"));
    // Kept: the next save replaces the file without asking again.
    action(window, Command::Save)->trigger();
    QTRY_COMPARE(fileLine(path), QString("Новый с диска"));
    QCOMPARE(fileLine(path + ".bak"), QString("Ещё новее"));
    QTRY_VERIFY(!editor_parts::modified(window));

    // The file the save put in place is watched in its turn, and so is the next one.
    for (const QString& next : {QStringLiteral("После сохранения"), QStringLiteral("И ещё")}) {
        QVERIFY(writeFile(path + ".new", (next + "\nОтвет\n").toUtf8()));
        QVERIFY(::rename(QFile::encodeName(path + ".new").constData(),
                         QFile::encodeName(path).constData()) == 0);
        QTRY_COMPARE_WITH_TIMEOUT(editor_parts::model(window).rows()[0].question, next, 10000);
    }
}

// A second window on the same file is told, opens it to read only, and never writes the
// file or the first window's draft.
void EditorWindowTest::aSecondWindowOnAFileReadsOnly()
{
    const QString path = dir_->filePath("tur");
    QVERIFY(writeFile(path, "Вопрос 1\nОтвет 1\n"));
    EditorWindow& first = open(numbered(1));
    QVERIFY(!editor_parts::readOnly(first));
    editor_parts::model(first).edit(0, RowsModel::Question, "Правка первого");
    const editor::DraftStore draft(path);
    QTRY_VERIFY(draft.read().has_value());

    editor::OpenedGame game;
    game.rows = numbered(1);
    auto second = std::make_unique<EditorWindow>(path, game);
    second->show();
    BoxAnswer answer(choiceText(Choice::ReadOnly));
    second->begin(std::nullopt);
    QVERIFY(answer.pressed);
    QVERIFY(editor_parts::readOnly(*second));
    QVERIFY2(second->windowTitle().contains("только чтение"), qPrintable(second->windowTitle()));
    QVERIFY(!editor_parts::action(*second, Command::Save)->isEnabled());
    QVERIFY(!editor_parts::action(*second, Command::AddRow)->isEnabled());
    QVERIFY(editor_parts::action(*second, Command::SaveAs)->isEnabled());
    QVERIFY(
        static_cast<editor::WrapField*>(editor_parts::panel(*second)->field(RowsModel::Question))
            ->isReadOnly());
    QCOMPARE(editor_parts::table(*second)->editTriggers(), QAbstractItemView::NoEditTriggers);
    second.reset();
    QCOMPARE(fileLine(path), QString("Вопрос 1"));
    QCOMPARE(draft.read()->rows.front().question, QString("Правка первого"));

    // Once the first is closed, the file is free for the next.
    window_.reset();
    EditorWindow third(path, game);
    QVERIFY(!editor_parts::readOnly(third));
}

void EditorWindowTest::aWriteProtectedFileIsReplacedOnlyWhenAsked_data()
{
    QTest::addColumn<int>("choice");
    QTest::addColumn<QString>("file");
    QTest::newRow("cancel") << int(Choice::Cancel) << "Вопрос 1";
    QTest::newRow("replace all the same") << int(Choice::ReplaceAll) << "Правка";
}

void EditorWindowTest::aWriteProtectedFileIsReplacedOnlyWhenAsked()
{
    QFETCH(int, choice);
    QFETCH(QString, file);
    const QString path = dir_->filePath("tur");
    QVERIFY(writeFile(path, "Вопрос 1\nОтвет 1\n"));
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0444), 0);
    EditorWindow& window = open(numbered(1));
    editor_parts::model(window).edit(0, RowsModel::Question, "Правка");
    BoxAnswer answer(choiceText(Choice(choice)));
    action(window, Command::Save)->trigger();
    QTRY_VERIFY(answer.pressed);
    QTRY_VERIFY(!editor_parts::notice(window).startsWith("Сохраняю"));
    QCOMPARE(fileLine(path), file);
    QCOMPARE(editor_parts::modified(window), Choice(choice) == Choice::Cancel);
}

// Save as writes the file under the name chosen, which the window edits from then on, its
// lock held; the file it came from is left as it was.
void EditorWindowTest::saveAsEditsTheFileChosen()
{
    const QString path = dir_->filePath("tur");
    QVERIFY(writeFile(path, "Вопрос 1\nОтвет 1\n"));
    EditorWindow& window = open(numbered(1));
    editor_parts::model(window).edit(0, RowsModel::Question, "Для ПДД");
    const QString chosen = dir_->filePath("вопросы ПДД.txt");
    FileDialogAnswer answer(chosen);
    action(window, Command::SaveAs)->trigger();
    QVERIFY(answer.pressed);
    QTRY_COMPARE(editor_parts::path(window), chosen);
    QTRY_VERIFY(!editor_parts::modified(window));
    QCOMPARE(fileLine(chosen), QString("Для ПДД"));
    QCOMPARE(fileLine(path), QString("Вопрос 1"));
    QVERIFY2(window.windowTitle().contains("вопросы ПДД.txt"), qPrintable(window.windowTitle()));
    QVERIFY(editor::EditorLock::take(chosen).busy());
    QVERIFY(!editor::EditorLock::take(path).busy());
}

// The settings file beside the questions fills the dock of the game's settings; what the host
// changes there, a question added included, is written with the questions at Ctrl+S.
void EditorWindowTest::theGamesSettingsAreBesideTheTableAndSavedWithIt()
{
    const QString settingsFile = dir_->filePath("tur.настройки");
    QVERIFY(writeFile(settingsFile, "команда 1 = Зебра\nбаллы 2 = 3\n"));
    EditorWindow& window = open(numbered(3));
    const auto named = [&window](const QString& name) { return visibleNamed(window, name); };
    auto* dock = qobject_cast<QDockWidget*>(named("Настройки игры"));
    QVERIFY(dock);
    auto* team1 = qobject_cast<QLineEdit*>(named("Команда 1"));
    auto* team2 = qobject_cast<QLineEdit*>(named("Команда 2"));
    auto* countdown = qobject_cast<QSpinBox*>(named("Отсчёт, секунд"));
    QVERIFY(team1 && team2 && countdown);
    QVERIFY(dock->isAncestorOf(team1));
    QCOMPARE(team1->text(), QStringLiteral("Зебра"));
    QCOMPARE(qobject_cast<QSpinBox*>(named("Баллы, вопрос 2"))->value(), 3);
    QVERIFY(!named("Баллы, вопрос 4"));

    type(team2, "Жираф");
    countdown->setValue(15);
    editor_parts::selectRow(window, 2);
    action(window, Command::AddRow)->trigger();
    auto* points4 = qobject_cast<QSpinBox*>(named("Баллы, вопрос 4"));
    QVERIFY(points4);
    points4->setValue(2);
    QKeySequence save(QKeySequence::Save);
    QTest::keySequence(&window, save);
    QTRY_VERIFY2(editor_parts::notice(window).startsWith("Сохранено"),
                 qPrintable(editor_parts::notice(window)));
    const game_settings::Outcome read = game_settings::load(editor_parts::path(window));
    QVERIFY(read.findings.empty());
    game_settings::Settings expected;
    expected.team1 = QStringLiteral("Зебра");
    expected.team2 = QStringLiteral("Жираф");
    expected.countdown = 15;
    expected.questionPoints = {{2, 3}, {4, 2}};
    QCOMPARE(read.settings, expected);
}

// Each row's mark is what the check says of its lines; a picture is read off the window's
// thread. 100 long rows are measured once, and an edit re-measures only its row.
void EditorWindowTest::rowsAreMarkedAsTheCheckSays()
{
    Rows rows = numbered(kRows);
    rows[0].question = QString(600, QChar(u'ж'));
    rows[1].answer = QStringLiteral("знак\u0007");
    rows[2].questionPicture = QStringLiteral("нет такой.png");
    for (int n = 3; n < kRows; ++n)
        rows[std::size_t(n)].question =
            QStringLiteral("Длинный вопрос номер %1, ").arg(n).repeated(6);
    rows[4].answerPicture = QStringLiteral("без окончания");
    // A name without a picture's ending that is a file's of the folder is the board's picture.
    rows[6].answerPicture = QStringLiteral("рисунок");
    QVERIFY(writeFile(dir_->filePath(QStringLiteral("рисунок")), "not a picture"));
    QElapsedTimer opening;
    opening.start();
    EditorWindow& window = open(rows);
    qInfo("100 long rows opened and marked in %lld ms", opening.elapsed());
    editor_parts::marker(window).waitForPictures();
    RowsModel& model = editor_parts::model(window);
    const auto mark = [&](int row) { return model.marks(row).mark; };
    QVERIFY2(mark(0).contains("В: обрезан"), qPrintable(mark(0)));
    QVERIFY2(mark(1).contains("О: упр. символы"), qPrintable(mark(1)));
    QCOMPARE(mark(2), QString("В: нет картинки"));
    QVERIFY2(mark(5).contains("В: уменьшен"), qPrintable(mark(5)));
    // A name the board would not take for a picture stays in the answer's text.
    QVERIFY2(mark(4).startsWith("прочтётся иначе"), qPrintable(mark(4)));
    QVERIFY2(model.marks(4).texts.value(0).contains("«Ответ 5 [без окончания]» без картинки"),
             qPrintable(model.marks(4).texts.value(0)));
    QVERIFY2(!mark(6).contains("прочтётся иначе"), qPrintable(mark(6)));
    QVERIFY2(mark(6).contains("О: не картинка"), qPrintable(mark(6)));
    QCOMPARE(model.data(model.index(2, RowsModel::Marks), Qt::DisplayRole).toString(), mark(2));
    // The texts are the check's own.
    StripFitter designed;
    StripFitter fullScreen(question_check::fullScreenSize());
    QStringList expected;
    for (const question_check::Finding& finding :
         question_check::lineFindings(1, rows[0].question, designed, fullScreen))
        expected << finding.text;
    QCOMPARE(model.marks(0).texts, expected);
    // The findings view tells them for the selected row.
    editor_parts::selectRow(window, 0);
    QPlainTextEdit* findings = nullptr;
    for (auto* view : window.findChildren<QPlainTextEdit*>())
        if (view->accessibleName() == QString::fromUtf8(editor::fieldName(Field::Findings)))
            findings = view;
    QVERIFY(findings);
    QCOMPARE(findings->toPlainText(), expected.join('\n'));
    // Every row's texts new: all 200 lines measured at both sizes.
    Rows other = rows;
    for (Row& row : other)
        row.question += QStringLiteral(" ещё");
    QElapsedTimer all;
    all.start();
    model.replaceRows(other, "все");
    qInfo("100 long rows marked anew in %lld ms", all.elapsed());
    QVERIFY(!mark(5).isEmpty());
    model.replaceRows(rows, "как были");
    QElapsedTimer edit;
    edit.start();
    model.edit(0, RowsModel::Question, "Короткий");
    qInfo("one row re-marked after an edit in %lld ms", edit.elapsed());
    QCOMPARE(mark(0), QString());
    QVERIFY(!mark(5).isEmpty());
}

// A picture below the folder is named by its path there, and marked once read; one outside
// is refused and the row left as it was.
void EditorWindowTest::aPictureIsNamedBelowTheFolderOnly()
{
    QVERIFY(QDir(dir_->path()).mkpath("знаки"));
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QVERIFY(picture.save(dir_->filePath("знаки/стоп.png")));
    QTemporaryDir elsewhere;
    QVERIFY(picture.save(elsewhere.filePath("чужая.png")));

    EditorWindow& window = open(numbered(3));
    editor_parts::selectRow(window, 1);
    window.namePicture(RowsModel::QuestionPicture, dir_->filePath("знаки/стоп.png"));
    QCOMPARE(editor_parts::model(window).rows()[1].questionPicture, QString("знаки/стоп.png"));
    editor_parts::marker(window).waitForPictures();
    QCOMPARE(editor_parts::model(window).marks(1).mark, QString());
    window.namePicture(RowsModel::AnswerPicture, dir_->filePath("знаки/нет.png"));
    editor_parts::marker(window).waitForPictures();
    QCOMPARE(editor_parts::model(window).marks(1).mark, QString("О: нет картинки"));

    const int index = editor_parts::undoStack(window).index();
    window.namePicture(RowsModel::AnswerPicture, elsewhere.filePath("чужая.png"));
    QCOMPARE(editor_parts::undoStack(window).index(), index);
    QCOMPARE(editor_parts::model(window).rows()[1].answerPicture, QString("знаки/нет.png"));
    QVERIFY2(editor_parts::notice(window).contains("вне папки"),
             qPrintable(editor_parts::notice(window)));
    window.namePicture(RowsModel::AnswerPicture, dir_->filePath("знаки/../../чужая.png"));
    QCOMPARE(editor_parts::undoStack(window).index(), index);
}

// Opening a file writes no draft and drops none, even after edits of another: the draft of
// a crash is there until the host has chosen; dropped, it is gone.
void EditorWindowTest::aDraftStaysUntilTheHostChooses()
{
    const QString other = dir_->filePath("другой/tur");
    QVERIFY(QDir(dir_->path()).mkpath("другой"));
    QVERIFY(writeFile(other, "Вопрос\nОтвет\n"));
    const editor::DraftStore draft(other);
    QVERIFY(draft.write(numbered(4, "Черновик")));
    EditorWindow& window = open(numbered(3));
    editor_parts::model(window).edit(0, RowsModel::Question, "Правка");
    window.openFile(other);
    QTRY_COMPARE(editor_parts::path(window), other);
    QCOMPARE(describe(window), QString("Вопрос | Ответ |  | "));
    QTest::qWait(600);
    QVERIFY(draft.read().has_value());
    BoxAnswer answer("Отбросить");
    window.offerDraft(*draft.read());
    QVERIFY(answer.pressed);
    QCOMPARE(describe(window), QString("Вопрос | Ответ |  | "));
    QTRY_VERIFY(!draft.read().has_value());
}

void EditorWindowTest::closingWithUnsavedEditsAsks_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("saves");
    QTest::newRow("save") << "Сохранить" << true << true;
    QTest::newRow("do not save") << "Не сохранять" << true << false;
    QTest::newRow("cancel") << "Отмена" << false << false;
}

void EditorWindowTest::closingWithUnsavedEditsAsks()
{
    QFETCH(QString, button);
    QFETCH(bool, closes);
    QFETCH(bool, saves);
    EditorWindow& window = open(numbered(3));
    editor_parts::model(window).edit(2, RowsModel::Answer, "Изменён");
    BoxAnswer answer(button);
    window.close();
    QVERIFY(answer.pressed);
    if (closes) {
        QTRY_VERIFY(!window.isVisible());
    } else {
        QTest::qWait(100);
        QVERIFY(window.isVisible());
        QVERIFY(editor_parts::modified(window));
    }
    QCOMPARE(QFile::exists(editor_parts::path(window)), saves);
}

// The tests and a screen reader find everything by these names.
void EditorWindowTest::everyCommandAndFieldIsThereByItsName()
{
    EditorWindow& window = open(numbered(3));
    QStringList inMenus;
    for (QAction* menu : window.menuBar()->actions())
        for (QAction* action : menu->menu()->actions())
            inMenus << action->text();
    for (const editor::CommandRow* row = editor::commandRowsBegin();
         row != editor::commandRowsEnd(); ++row) {
        const QString name = QString::fromUtf8(row->name);
        QVERIFY2(inMenus.contains(name), qPrintable(name));
        QCOMPARE(editor_parts::action(window, row->command)->text(), name);
        // Every command has a key of its own.
        QVERIFY2(!editor_parts::action(window, row->command)->shortcuts().isEmpty(),
                 qPrintable(name));
    }
    for (Field field :
         {Field::Table, Field::Question, Field::Answer, Field::QuestionPictureName,
          Field::AnswerPictureName, Field::Findings, Field::Notice, Field::PreviewDesigned,
          Field::PreviewFullScreen, Field::Settings, Field::Team1, Field::Team2, Field::Countdown,
          Field::QuestionSettings, Field::SettingsFindings}) {
        const QString name = QString::fromUtf8(editor::fieldName(field));
        int found = 0;
        for (QWidget* widget : window.findChildren<QWidget*>())
            found += widget->accessibleName() == name;
        QVERIFY2(found == 1, qPrintable(QStringLiteral("%1: %2").arg(name).arg(found)));
    }
    for (Command command : {Command::QuestionPicture, Command::AnswerPicture}) {
        const QString name = QString::fromUtf8(editor::commandRow(command).name);
        bool button = false;
        for (QPushButton* widget : window.findChildren<QPushButton*>())
            button = button || widget->accessibleName() == name;
        QVERIFY2(button, qPrintable(name));
    }
}

void EditorWindowTest::tabGoesFromTheTableToTheFields()
{
    EditorWindow& window = open(numbered(3));
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    editor_parts::table(window)->setFocus();
    QTRY_VERIFY(editor_parts::table(window)->hasFocus());
    QTest::keyClick(editor_parts::table(window), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), editor_parts::panel(window)->field(RowsModel::Question));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), editor_parts::panel(window)->field(RowsModel::Answer));
}

// AT-SPI selects a cell or a row through the selection alone, as a screen reader's "select"
// does, and never moves the current index.
void EditorWindowTest::aRowSelectedByAScreenReaderIsTheOneEdited()
{
    EditorWindow& window = open(numbered(5));
    editor_parts::selectRow(window, 0);
    RowsModel& model = editor_parts::model(window);
    editor_parts::table(window)->selectionModel()->select(model.index(3, RowsModel::Round),
                                                          QItemSelectionModel::ClearAndSelect |
                                                              QItemSelectionModel::Rows);
    QCOMPARE(editor_parts::currentRow(window), 3);
    QCOMPARE(editor_parts::panel(window)->textIn(RowsModel::Question), model.rows()[3].question);
    toEnd(editor_parts::panel(window)->field(RowsModel::Answer));
    type(editor_parts::panel(window)->field(RowsModel::Answer), "!");
    QCOMPARE(model.rows()[3].answer, numbered(5)[3].answer + "!");
    QCOMPARE(model.rows()[0], numbered(5)[0]);
}

void EditorWindowTest::aSettingsChangeIsUndoneLikeARowEdit_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::newRow("a team's name") << "Команда 2"
                                   << "Жираф"
                                   << ""
                                   << "Жираф";
    QTest::newRow("the countdown") << "Отсчёт, секунд"
                                   << "15"
                                   << "20"
                                   << "15";
    QTest::newRow("a question's points") << "Баллы, вопрос 2"
                                         << "3"
                                         << "1"
                                         << "3";
}

// A change in the settings marks the window unsaved and is one step of its undo stack,
// however many keys it took; the field's own undo keys are the window's, in their order.
void EditorWindowTest::aSettingsChangeIsUndoneLikeARowEdit()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, before);
    QFETCH(QString, after);
    QVERIFY(writeFile(dir_->filePath("tur.настройки"), "отсчёт = 20\n"));
    EditorWindow& window = open(numbered(3));
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QWidget* widget = visibleNamed(window, field);
    QVERIFY(widget);
    const auto text = [widget] {
        if (auto* line = qobject_cast<QLineEdit*>(widget))
            return line->text();
        return QString::number(static_cast<QSpinBox*>(widget)->value());
    };
    QCOMPARE(text(), before);
    QVERIFY(!editor_parts::modified(window));

    widget->setFocus();
    if (auto* spin = qobject_cast<QSpinBox*>(widget))
        spin->selectAll();
    type(widget, typed);
    QCOMPARE(text(), after);
    QVERIFY(editor_parts::modified(window));
    QCOMPARE(window.windowTitle(), QString("Подготовка вопросов — tur*"));
    QCOMPARE(editor_parts::undoStack(window).count(), 1);

    // A row edited after it: the first undo, even with the keys in the field, is the row's.
    RowsModel& model = editor_parts::model(window);
    model.edit(0, RowsModel::Answer, "Другой ответ");
    QTest::keySequence(widget, QKeySequence::Undo);
    QCOMPARE(model.rows()[0].answer, QString("Ответ 1"));
    QCOMPARE(text(), after);
    QTest::keySequence(widget, QKeySequence::Undo);
    QCOMPARE(text(), before);
    QVERIFY(!editor_parts::modified(window));
    QCOMPARE(window.windowTitle(), QString("Подготовка вопросов — tur"));
    QTest::keySequence(widget, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    QCOMPARE(text(), after);
    QVERIFY(editor_parts::modified(window));

    BoxAnswer answer("Отмена");
    window.close();
    QVERIFY(answer.pressed);
    QVERIFY(window.isVisible());
    QVERIFY(editor_parts::modified(window));
}

// The settings not yet saved are in the draft with the rows, and come back from it as one
// edit.
void EditorWindowTest::aSettingsChangeIsKeptInTheDraft()
{
    EditorWindow& window = open(numbered(3));
    auto* team1 = qobject_cast<QLineEdit*>(visibleNamed(window, "Команда 1"));
    QVERIFY(team1);
    type(team1, "Зебра");
    const editor::DraftStore draft(editor_parts::path(window));
    QTRY_VERIFY(draft.read() && draft.read()->settings &&
                draft.read()->settings->team1 == QStringLiteral("Зебра"));
    QCOMPARE(draft.read()->rows, numbered(3));

    // The program cut off: the next window offers the draft.
    window_.reset();
    EditorWindow& next = open(numbered(3));
    team1 = qobject_cast<QLineEdit*>(visibleNamed(next, "Команда 1"));
    QCOMPARE(team1->text(), QString());
    BoxAnswer answer(choiceText(Choice::Restore));
    next.offerDraft(*draft.read());
    QVERIFY(answer.pressed);
    QCOMPARE(team1->text(), QStringLiteral("Зебра"));
    QVERIFY(editor_parts::modified(next));
    editor_parts::undoStack(next).undo();
    QCOMPARE(team1->text(), QString());
    QVERIFY(!editor_parts::modified(next));
}

// A 265-letter question wraps in its field, which grows to show it all: nothing to scroll.
void EditorWindowTest::aLongQuestionShowsWholeInItsField()
{
    const QString question =
        QStringLiteral("Водитель подъезжает к нерегулируемому пешеходному переходу, на котором "
                       "стоит человек с белой тростью, а сзади сигналят; что он должен сделать "
                       "по правилам и по совести, и почему «зебра» без светофора — не повод "
                       "спешить, даже если машин нету, а до дома рукой подать?!");
    QCOMPARE(question.size(), 265);
    Rows rows = numbered(2);
    rows[0].question = question;
    EditorWindow& window = open(rows);
    window.resize(1000, 700);
    editor_parts::selectRow(window, 0);
    auto* field =
        static_cast<editor::WrapField*>(editor_parts::panel(window)->field(RowsModel::Question));
    QTRY_VERIFY2(field->lines() >= 3, qPrintable(QString::number(field->lines())));
    QTRY_COMPARE(field->verticalScrollBar()->maximum(), 0);
    QVERIFY(field->height() >= field->lines() * field->fontMetrics().lineSpacing());
    // A short one takes one line again.
    editor_parts::selectRow(window, 1);
    QTRY_COMPARE(field->lines(), 1);
    QTRY_VERIFY(field->height() < 3 * field->fontMetrics().lineSpacing());
}

// Makes the application object and runs the slots. The class is declared in a source file and not
// in a header, so its moc output is included after it.
QTEST_MAIN(EditorWindowTest)
#include "test_editor_window.moc"
