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
#include "editor/editor_names.h"
#include "editor/editor_window.h"
#include "editor/row_marks.h"
#include "editor/rows_model.h"
#include "editor/strip_preview.h"

#include <QAction>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QtTest>

#include <memory>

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

// Presses the button of this name on the next question box the window asks.
class BoxAnswer : public QObject {
  public:
    explicit BoxAnswer(const QString& button) : button_(button)
    {
        connect(&poll_, &QTimer::timeout, this, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            for (QAbstractButton* candidate : box->buttons())
                if (candidate->accessibleName() == button_) {
                    poll_.stop();
                    pressed = true;
                    candidate->click();
                    return;
                }
        });
        poll_.start(10);
    }
    bool pressed = false;

  private:
    QString button_;
    QTimer poll_;
};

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
    void playStartsTheBoardOnlyOnTur_data();
    void playStartsTheBoardOnlyOnTur();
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
        panel.field(RowsModel::Answer)->end(false);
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
    QLineEdit* question = window.panel()->field(RowsModel::Question);
    question->end(false);
    type(question, "абв");
    window.selectRow(1);
    question->end(false);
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

void EditorWindowTest::playStartsTheBoardOnlyOnTur_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("starts");
    QTest::newRow("tur") << "tur" << true;
    QTest::newRow("another name") << "вопросы.txt" << false;
}

void EditorWindowTest::playStartsTheBoardOnlyOnTur()
{
    QFETCH(QString, name);
    QFETCH(bool, starts);
    EditorWindow& window = open(numbered(7), name);
    window.model().edit(0, RowsModel::Question, "Сыграть");
    QStringList started;
    window.setBoardStarter([&](const QString& program, const QString& folder) {
        started << program << folder;
        return true;
    });
    action(window, Command::Play)->trigger();
    if (!starts) {
        QVERIFY2(window.notice().contains("«tur»"), qPrintable(window.notice()));
        QVERIFY(window.modified());
        QTest::qWait(50);
        QVERIFY(started.isEmpty());
        QVERIFY(!QFile::exists(window.path()));
        return;
    }
    QTRY_COMPARE(started.size(), 2);
    QCOMPARE(started[0], QCoreApplication::applicationFilePath());
    QCOMPARE(started[1], dir_->path());
    // The board starts on the saved file.
    QVERIFY(!window.modified());
    QFile saved(window.path());
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QVERIFY(saved.readAll().startsWith("Сыграть\n"));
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
    QSignalSpy closed(&window, &EditorWindow::closed);
    BoxAnswer answer(button);
    window.close();
    QVERIFY(answer.pressed);
    if (closes) {
        QTRY_COMPARE(closed.count(), 1);
        QVERIFY(!window.isVisible());
    } else {
        QTest::qWait(100);
        QCOMPARE(closed.count(), 0);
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
    QCOMPARE(window.panel()->field(RowsModel::Question)->text(), model.rows()[3].question);
    window.panel()->field(RowsModel::Answer)->end(false);
    type(window.panel()->field(RowsModel::Answer), "!");
    QCOMPARE(model.rows()[3].answer, numbered(5)[3].answer + "!");
    QCOMPARE(model.rows()[0], numbered(5)[0]);
}

QTEST_MAIN(EditorWindowTest)
#include "test_editor_window.moc"
