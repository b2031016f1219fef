// The question editor's window on the offscreen platform: every kind of edit undone and
// redone exactly, rows moved across a round's edge, the limit of 100 questions, typed line
// breaks, the round column and its edge, the unsaved mark of the title, a save that fails,
// «Играть», the row marks, the names every control is found by.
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

#include <QAction>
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

Rows numbered(int n, const QString& prefix = QStringLiteral("Вопрос"))
{
    Rows rows;
    for (int k = 1; k <= n; ++k)
        rows.push_back({QStringLiteral("%1 %2").arg(prefix).arg(k),
                        QStringLiteral("Ответ %1").arg(k), QString(), QString()});
    return rows;
}

QString describe(EditorWindow& window) { return rowsText(window.model().rows()); }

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
    for (QChar letter : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(letter));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(letter));
        QApplication::sendEvent(widget, &release);
    }
}

QAction* action(EditorWindow& window, Command command) { return window.action(command); }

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
    EditorWindow& open(const Rows& rows, const QString& name = QStringLiteral("tur"));
    void perform(const QString& edit);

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
    window_.reset();
    dir_.reset();
}

EditorWindow& EditorWindowTest::open(const Rows& rows, const QString& name)
{
    editor::OpenedGame game;
    game.rows = rows;
    window_ = std::make_unique<EditorWindow>(dir_->filePath(name), game);
    window_->show();
    if (!QTest::qWaitForWindowExposed(window_.get()))
        qFatal("the editor's window is not shown");
    return *window_;
}

void EditorWindowTest::perform(const QString& edit)
{
    EditorWindow& window = *window_;
    RowsModel& model = window.model();
    editor::EditPanel& panel = *window.panel();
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
        const int before = window.undoStack().index();
        window.importFile(csv);
        QTRY_VERIFY(window.undoStack().index() != before);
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
    for (const char* edit :
         {"question typed in the table", "answer typed in the panel",
          "question's picture named in the table", "answer's picture typed in the panel",
          "row added", "row deleted", "row moved up", "row moved down", "row dragged between rows",
          "row dragged onto a row", "import replacing", "import appending", "draft restored"})
        QTest::newRow(edit) << QString::fromLatin1(edit);
}

// Each edit is one command: undone, the rows are those before it; redone, those after it.
void EditorWindowTest::everyEditIsUndoneAndRedone()
{
    QFETCH(QString, edit);
    EditorWindow& window = open(numbered(10));
    window.selectRow(2);
    const QString before = describe(window);
    const int index = window.undoStack().index();
    perform(edit);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(window.undoStack().index(), index + 1);
    const QString after = describe(window);
    QVERIFY2(after != before, qPrintable(after));
    QVERIFY(window.modified());

    action(window, Command::Undo)->trigger();
    QCOMPARE(describe(window), before);
    QVERIFY(!window.modified());
    action(window, Command::Redo)->trigger();
    QCOMPARE(describe(window), after);
    QVERIFY(window.modified());
}

// Letters typed one after another in one field undo together; a field of another row is
// another edit.
void EditorWindowTest::typingInAFieldIsOneEdit()
{
    EditorWindow& window = open(numbered(3));
    window.selectRow(0);
    auto* question = static_cast<editor::WrapField*>(window.panel()->field(RowsModel::Question));
    toEnd(question);
    type(question, "абв");
    window.selectRow(1);
    toEnd(question);
    type(question, "где");
    QCOMPARE(window.model().rows()[0].question, QString("Вопрос 1абв"));
    QCOMPARE(window.model().rows()[1].question, QString("Вопрос 2где"));
    QCOMPARE(window.undoStack().count(), 2);
    window.undoStack().undo();
    QCOMPARE(window.model().rows()[1].question, QString("Вопрос 2"));
    QCOMPARE(window.model().rows()[0].question, QString("Вопрос 1абв"));
    // The field shows the row as it now is.
    QCOMPARE(question->text(), QString("Вопрос 2"));
}

void EditorWindowTest::aRowMovedDownAcrossTheRoundsEdgeChangesItsRound()
{
    EditorWindow& window = open(numbered(10));
    RowsModel& model = window.model();
    window.selectRow(6);
    QCOMPARE(model.data(model.index(6, RowsModel::Round), Qt::DisplayRole).toInt(), 1);
    QCOMPARE(model.data(model.index(6, RowsModel::Number), Qt::DisplayRole).toInt(), 7);
    action(window, Command::MoveDown)->trigger();
    QCOMPARE(model.rows()[7].question, QString("Вопрос 7"));
    QCOMPARE(model.rows()[6].question, QString("Вопрос 8"));
    QCOMPARE(model.data(model.index(7, RowsModel::Round), Qt::DisplayRole).toInt(), 2);
    QCOMPARE(model.data(model.index(7, RowsModel::Number), Qt::DisplayRole).toInt(), 1);
    // The moved row stays selected, and goes back up with the key.
    QCOMPARE(window.currentRow(), 7);
    action(window, Command::MoveUp)->trigger();
    QCOMPARE(model.rows()[6].question, QString("Вопрос 7"));
    QCOMPARE(window.currentRow(), 6);
}

void EditorWindowTest::theRoundColumnAndItsEdge()
{
    EditorWindow& window = open(numbered(15));
    RowsModel& model = window.model();
    for (int row = 0; row < 15; ++row) {
        QCOMPARE(model.data(model.index(row, RowsModel::Round), Qt::DisplayRole).toInt(),
                 row / 7 + 1);
        QCOMPARE(model.data(model.index(row, RowsModel::Number), Qt::DisplayRole).toInt(),
                 row % 7 + 1);
    }
    QCOMPARE(model.headerData(RowsModel::Round, Qt::Horizontal, Qt::DisplayRole).toString(),
             QString("Тур"));
    // The edge after the seventh row is drawn across the table, and none inside a round.
    QTableView* table = window.table();
    window.selectRow(14);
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
    window.selectRow(50);
    const int index = window.undoStack().index();
    action(window, Command::AddRow)->trigger();
    QCOMPARE(window.model().rowCount(), kRows);
    QCOMPARE(window.undoStack().index(), index);
    QVERIFY2(window.notice().contains("100"), qPrintable(window.notice()));
    // Under the limit a row is added after the selected one.
    action(window, Command::DeleteRow)->trigger();
    action(window, Command::AddRow)->trigger();
    QCOMPARE(window.model().rowCount(), kRows);
    QCOMPARE(window.model().rows()[51].question, QString());
}

void EditorWindowTest::aTypedLineBreakBecomesASpace()
{
    EditorWindow& window = open(numbered(2));
    RowsModel& model = window.model();
    model.setData(model.index(0, RowsModel::Question), "Первая\nвторая\r\nтретья", Qt::EditRole);
    model.setData(model.index(1, RowsModel::Answer), QString("а\u2028б"), Qt::EditRole);
    QCOMPARE(model.rows()[0].question, QString("Первая вторая третья"));
    QCOMPARE(model.rows()[1].answer, QString("а б"));
}

void EditorWindowTest::theTitleMarksUnsavedEdits()
{
    EditorWindow& window = open(numbered(3));
    QCOMPARE(window.windowTitle(), QString("Подготовка вопросов — tur"));
    window.model().edit(0, RowsModel::Answer, "Другой ответ");
    QCOMPARE(window.windowTitle(), QString("Подготовка вопросов — tur*"));
    window.undoStack().undo();
    QCOMPARE(window.windowTitle(), QString("Подготовка вопросов — tur"));
    window.undoStack().redo();
    action(window, Command::Save)->trigger();
    QTRY_COMPARE(window.windowTitle(), QString("Подготовка вопросов — tur"));
    QVERIFY2(window.notice().startsWith("Сохранено"), qPrintable(window.notice()));
    QFile saved(window.path());
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), editor::turBytes(window.model().rows()));
}

// The folder named is a file: no one, root included, can save there.
void EditorWindowTest::aFailedSaveKeepsTheEditsAndTheMark()
{
    QVERIFY(writeFile(dir_->filePath("folder"), "not a folder"));
    EditorWindow& window = open(numbered(3), "folder/tur");
    window.model().edit(1, RowsModel::Question, "Не потерять");
    const QString rows = describe(window);
    action(window, Command::Save)->trigger();
    QTRY_VERIFY2(window.notice().contains("Правки не потеряны"), qPrintable(window.notice()));
    QVERIFY2(window.notice().contains("folder"), qPrintable(window.notice()));
    QCOMPARE(describe(window), rows);
    QVERIFY(window.modified());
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
    window.model().edit(0, RowsModel::Question, "Сыграть");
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
    QVERIFY(!window.modified());
    QFile saved(window.path());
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
    window.model().edit(0, RowsModel::Question, "Мой вопрос");
    QVERIFY(writeFile(path, "Их вопрос\nИх ответ\n"));
    BoxAnswer answer(choiceText(Choice(choice)));
    action(window, Command::Save)->trigger();
    QTRY_VERIFY(answer.pressed);
    QTRY_COMPARE(window.model().rows()[0].question, rows);
    QTRY_COMPARE(window.modified(), modified);
    QTRY_COMPARE(fileLine(path), file);
    QCOMPARE(fileLine(path + ".bak"), backup);
    if (Choice(choice) == Choice::TakeTheirs) {
        window.undoStack().undo();
        QCOMPARE(window.model().rows()[0].question, QString("Мой вопрос"));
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
    QTRY_COMPARE_WITH_TIMEOUT(window.model().rows()[0].question, QString("Новый с диска"), 10000);
    QVERIFY(!window.modified());

    window.model().edit(0, RowsModel::Answer, "Мой ответ");
    BoxAnswer answer(choiceText(Choice::KeepMine));
    // Replaced by a rename, as editors save: the watch goes on with the new file.
    QVERIFY(writeFile(path + ".new", "Ещё новее\nОтвет\n"));
    QVERIFY(QFile::rename(path + ".new", path) ||
            (QFile::remove(path) && QFile::rename(path + ".new", path)));
    QTRY_VERIFY_WITH_TIMEOUT(answer.pressed, 10000);
    QCOMPARE(window.model().rows()[0].answer, QString("Мой ответ"));
    // Kept: the next save replaces the file without asking again.
    action(window, Command::Save)->trigger();
    QTRY_COMPARE(fileLine(path), QString("Новый с диска"));
    QCOMPARE(fileLine(path + ".bak"), QString("Ещё новее"));
    QTRY_VERIFY(!window.modified());

    // The file the save put in place is watched in its turn, and so is the next one.
    for (const QString& next : {QStringLiteral("После сохранения"), QStringLiteral("И ещё")}) {
        QVERIFY(writeFile(path + ".new", (next + "\nОтвет\n").toUtf8()));
        QVERIFY(::rename(QFile::encodeName(path + ".new").constData(),
                         QFile::encodeName(path).constData()) == 0);
        QTRY_COMPARE_WITH_TIMEOUT(window.model().rows()[0].question, next, 10000);
    }
}

// A second window on the same file is told, opens it to read only, and never writes the
// file or the first window's draft.
void EditorWindowTest::aSecondWindowOnAFileReadsOnly()
{
    const QString path = dir_->filePath("tur");
    QVERIFY(writeFile(path, "Вопрос 1\nОтвет 1\n"));
    EditorWindow& first = open(numbered(1));
    QVERIFY(!first.readOnly());
    first.model().edit(0, RowsModel::Question, "Правка первого");
    const editor::DraftStore draft(path);
    QTRY_VERIFY(draft.read().has_value());

    editor::OpenedGame game;
    game.rows = numbered(1);
    auto second = std::make_unique<EditorWindow>(path, game);
    second->show();
    BoxAnswer answer(choiceText(Choice::ReadOnly));
    second->begin(std::nullopt);
    QVERIFY(answer.pressed);
    QVERIFY(second->readOnly());
    QVERIFY2(second->windowTitle().contains("только чтение"), qPrintable(second->windowTitle()));
    QVERIFY(!second->action(Command::Save)->isEnabled());
    QVERIFY(!second->action(Command::AddRow)->isEnabled());
    QVERIFY(second->action(Command::SaveAs)->isEnabled());
    QVERIFY(
        static_cast<editor::WrapField*>(second->panel()->field(RowsModel::Question))->isReadOnly());
    QCOMPARE(second->table()->editTriggers(), QAbstractItemView::NoEditTriggers);
    second.reset();
    QCOMPARE(fileLine(path), QString("Вопрос 1"));
    QCOMPARE(draft.read()->front().question, QString("Правка первого"));

    // Once the first is closed, the file is free for the next.
    window_.reset();
    EditorWindow third(path, game);
    QVERIFY(!third.readOnly());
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
    window.model().edit(0, RowsModel::Question, "Правка");
    BoxAnswer answer(choiceText(Choice(choice)));
    action(window, Command::Save)->trigger();
    QTRY_VERIFY(answer.pressed);
    QTRY_VERIFY(!window.notice().startsWith("Сохраняю"));
    QCOMPARE(fileLine(path), file);
    QCOMPARE(window.modified(), Choice(choice) == Choice::Cancel);
}

// Save as writes the file under the name chosen, which the window edits from then on, its
// lock held; the file it came from is left as it was.
void EditorWindowTest::saveAsEditsTheFileChosen()
{
    const QString path = dir_->filePath("tur");
    QVERIFY(writeFile(path, "Вопрос 1\nОтвет 1\n"));
    EditorWindow& window = open(numbered(1));
    window.model().edit(0, RowsModel::Question, "Для ПДД");
    const QString chosen = dir_->filePath("вопросы ПДД.txt");
    FileDialogAnswer answer(chosen);
    action(window, Command::SaveAs)->trigger();
    QVERIFY(answer.pressed);
    QTRY_COMPARE(window.path(), chosen);
    QTRY_VERIFY(!window.modified());
    QCOMPARE(fileLine(chosen), QString("Для ПДД"));
    QCOMPARE(fileLine(path), QString("Вопрос 1"));
    QVERIFY2(window.windowTitle().contains("вопросы ПДД.txt"), qPrintable(window.windowTitle()));
    QVERIFY(editor::EditorLock::take(chosen).busy());
    QVERIFY(!editor::EditorLock::take(path).busy());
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
    window.marker().waitForPictures();
    RowsModel& model = window.model();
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
    QVERIFY2(mark(6).contains("О: плохая картинка"), qPrintable(mark(6)));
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
    window.selectRow(0);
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
    window.selectRow(1);
    window.namePicture(RowsModel::QuestionPicture, dir_->filePath("знаки/стоп.png"));
    QCOMPARE(window.model().rows()[1].questionPicture, QString("знаки/стоп.png"));
    window.marker().waitForPictures();
    QCOMPARE(window.model().marks(1).mark, QString());
    window.namePicture(RowsModel::AnswerPicture, dir_->filePath("знаки/нет.png"));
    window.marker().waitForPictures();
    QCOMPARE(window.model().marks(1).mark, QString("О: нет картинки"));

    const int index = window.undoStack().index();
    window.namePicture(RowsModel::AnswerPicture, elsewhere.filePath("чужая.png"));
    QCOMPARE(window.undoStack().index(), index);
    QCOMPARE(window.model().rows()[1].answerPicture, QString("знаки/нет.png"));
    QVERIFY2(window.notice().contains("вне папки"), qPrintable(window.notice()));
    window.namePicture(RowsModel::AnswerPicture, dir_->filePath("знаки/../../чужая.png"));
    QCOMPARE(window.undoStack().index(), index);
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
    window.model().edit(0, RowsModel::Question, "Правка");
    window.openFile(other);
    QTRY_COMPARE(window.path(), other);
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
    window.model().edit(2, RowsModel::Answer, "Изменён");
    BoxAnswer answer(button);
    window.close();
    QVERIFY(answer.pressed);
    if (closes) {
        QTRY_VERIFY(!window.isVisible());
    } else {
        QTest::qWait(100);
        QVERIFY(window.isVisible());
        QVERIFY(window.modified());
    }
    QCOMPARE(QFile::exists(window.path()), saves);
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
        QCOMPARE(window.action(row->command)->text(), name);
        // Every command has a key of its own.
        QVERIFY2(!window.action(row->command)->shortcuts().isEmpty(), qPrintable(name));
    }
    for (Field field : {Field::Table, Field::Question, Field::Answer, Field::QuestionPictureName,
                        Field::AnswerPictureName, Field::Findings, Field::Notice,
                        Field::PreviewDesigned, Field::PreviewFullScreen}) {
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
    window.table()->setFocus();
    QTRY_VERIFY(window.table()->hasFocus());
    QTest::keyClick(window.table(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), window.panel()->field(RowsModel::Question));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), window.panel()->field(RowsModel::Answer));
}

// AT-SPI selects a cell or a row through the selection alone, as a screen reader's "select"
// does, and never moves the current index.
void EditorWindowTest::aRowSelectedByAScreenReaderIsTheOneEdited()
{
    EditorWindow& window = open(numbered(5));
    window.selectRow(0);
    RowsModel& model = window.model();
    window.table()->selectionModel()->select(model.index(3, RowsModel::Round),
                                             QItemSelectionModel::ClearAndSelect |
                                                 QItemSelectionModel::Rows);
    QCOMPARE(window.currentRow(), 3);
    QCOMPARE(window.panel()->textIn(RowsModel::Question), model.rows()[3].question);
    toEnd(window.panel()->field(RowsModel::Answer));
    type(window.panel()->field(RowsModel::Answer), "!");
    QCOMPARE(model.rows()[3].answer, numbered(5)[3].answer + "!");
    QCOMPARE(model.rows()[0], numbered(5)[0]);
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
    window.selectRow(0);
    auto* field = static_cast<editor::WrapField*>(window.panel()->field(RowsModel::Question));
    QTRY_VERIFY2(field->lines() >= 3, qPrintable(QString::number(field->lines())));
    QTRY_COMPARE(field->verticalScrollBar()->maximum(), 0);
    QVERIFY(field->height() >= field->lines() * field->fontMetrics().lineSpacing());
    // A short one takes one line again.
    window.selectRow(1);
    QTRY_COMPARE(field->lines(), 1);
    QTRY_VERIFY(field->height() < 3 * field->fontMetrics().lineSpacing());
}

QTEST_MAIN(EditorWindowTest)
#include "test_editor_window.moc"
