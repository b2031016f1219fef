// The host console beside a board: what it shows of the game, the answer before the board
// shows it, what the host is told to do next, long and hostile texts, undo and redo handed
// in, and ВЫХОД through the board's own exit command.
#include "console/host_screen.h"
#include "console_driver.h"
#include "game_driver.h"

#include <QAbstractTextDocumentLayout>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QtTest>

namespace {

const char* const kNumbers[] = {control::number1.spelling(), control::number2.spelling(),
                                control::number3.spelling(), control::number4.spelling(),
                                control::number5.spelling(), control::number6.spelling(),
                                control::number7.spelling()};
const char* const kOthers[] = {control::showAnswer.spelling(),
                               control::judgeTeam1.spelling(),
                               control::judgeTeam2.spelling(),
                               control::judgeWrong.spelling(),
                               control::nextRound.spelling(),
                               control::totals.spelling(),
                               "undo",
                               "redo"};

// Brings a 10-question game to a phase; `steps` are the host's moves in order: a digit opens
// that number, 'c' runs the countdown, 'a' reveals, '1', '2', 'x' judge (after a number's
// digit has been taken), 'n' next round, 't' totals.
void drive(GameDriver& game, const QString& steps)
{
    bool numberNext = true;
    for (QChar step : steps) {
        const char c = step.toLatin1();
        if (numberNext && c >= '1' && c <= '7') {
            game.open(c - '0');
            numberNext = false;
        } else if (c == 'c') {
            game.countDown();
        } else if (c == 'a') {
            game.reveal();
        } else if (c == '1' || c == '2' || c == 'x') {
            game.judge(c);
            numberNext = true;
        } else if (c == 'n') {
            game.nextRound();
        } else if (c == 't') {
            game.totals();
        }
    }
}

} // namespace

class ConsoleTest : public QObject {
    Q_OBJECT
  private slots:
    void aJournalThatStoppedIsSaidInTheConsole();
    void initTestCase() { prepareApplication(); }
    void theConsoleMirrorsTheBoardAsItOpens();
    void theAnswerIsOnTheConsoleBeforeTheBoard();
    void theHostIsToldWhatComesNext_data();
    void theHostIsToldWhatComesNext();
    void aNumberPastTheFileIsSaidToBeEmpty();
    void longTextsWrapInFullAndScroll();
    void textsShowAsPlainText();
    void undoAndRedoAreHandedIn();
    void exitOnTheConsoleIsTheBoardsExit();
    void everyButtonAndTextHasAnAccessibleName();
    void withOneScreenBothAreOrdinaryWindows();
    void theFocusGoesToWhatComesNext();
};

// Rule: each console button is enabled exactly while its twin on the board is shown and
// enabled; undo and redo are disabled when nobody handed them in; ВЫХОД always works.
void ConsoleTest::theConsoleMirrorsTheBoardAsItOpens()
{
    GameDriver game(10);
    ConsoleDriver console(game.form());
    for (const char* number : kNumbers)
        QVERIFY2(console.enabled(number), number);
    for (const char* other : kOthers)
        QVERIFY2(!console.enabled(other), other);
    QVERIFY(console.enabled(control::exitCommand));
    QCOMPARE(console.button(control::number7)->text(), QStringLiteral("7"));
    QCOMPARE(console.button(control::nextRound)->text(), QStringLiteral("СЛЕДУЮЩИЙ ТУР"));
    QCOMPARE(console.text("round"), QStringLiteral("ТУР 1"));
    QCOMPARE(console.text("judged"), QStringLiteral("Оценено 0 из 10"));
    QCOMPARE(console.text("team1"), QStringLiteral("1 КОМАНДА: 0"));
    QCOMPARE(console.text("countdown"), QStringLiteral("Отсчёт: —"));
    QCOMPARE(console.text("questionHeading"), QStringLiteral("Вопрос не открыт"));
    QCOMPARE(console.text("question"), QString());
    QCOMPARE(console.text("remaining"), QStringLiteral("Остались номера: 1, 2, 3, 4, 5, 6, 7"));
}

// Rule: from the press of a number to its judgment the console shows the question and its
// answer; the board shows the answer only once ОТВЕТ is pressed. Everything is pressed on
// the console, and the board does it.
void ConsoleTest::theAnswerIsOnTheConsoleBeforeTheBoard()
{
    GameDriver game(10);
    ConsoleDriver console(game.form());
    console.click(control::number3);
    QCOMPARE(game.text(control::questionStrip), QStringLiteral("Q3"));
    QCOMPARE(console.text("questionHeading"), QStringLiteral("Номер 3 — вопрос 3 из 10"));
    QCOMPARE(console.text("question"), QStringLiteral("Q3"));
    QCOMPARE(console.text("answer"), QStringLiteral("A3"));
    QCOMPARE(console.text("answerHeading"), QStringLiteral("Ответ — на табло ещё не показан"));
    QCOMPARE(game.text(control::answerStrip), QString());
    QVERIFY(!console.enabled(control::number1));

    for (int tick = 0; tick < 2; ++tick)
        game.tick();
    QCOMPARE(console.text("countdown"), QStringLiteral("Отсчёт: 3"));
    for (int tick = 0; tick < 4; ++tick)
        game.tick();
    QVERIFY(console.enabled(control::showAnswer));
    QCOMPARE(game.text(control::answerStrip), QString());

    console.click(control::showAnswer);
    QCOMPARE(game.text(control::answerStrip), QStringLiteral("A3"));
    QCOMPARE(console.text("answerHeading"), QStringLiteral("Ответ — показан на табло"));
    console.click(control::judgeTeam2);
    QCOMPARE(game.text(control::team2Score), QStringLiteral("1"));
    QCOMPARE(console.text("team2"), QStringLiteral("2 КОМАНДА: 1"));
    QCOMPARE(console.text("judged"), QStringLiteral("Оценено 1 из 10"));
    QCOMPARE(console.text("question"), QString());
    QCOMPARE(console.text("remaining"), QStringLiteral("Остались номера: 1, 2, 4, 5, 6, 7"));
}

void ConsoleTest::theHostIsToldWhatComesNext_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("next");
    const QString number = QStringLiteral("Выберите номер вопроса.");
    QTest::newRow("start") << "" << number;
    QTest::newRow("counting") << "3"
                              << "Идёт отсчёт. После гонга появится «ОТВЕТ».";
    QTest::newRow("answer offered") << "3c"
                                    << "Нажмите «ОТВЕТ»: табло покажет ответ.";
    QTest::newRow("awaiting judgment") << "3ca"
                                       << "Оцените ответ: «1 КОМАНДА», «2 КОМАНДА» или «НЕВЕРНО».";
    QTest::newRow("judged") << "3ca1" << number;
    QTest::newRow("round complete") << "1ca12ca23ca14cax5ca16ca27ca1"
                                    << "Тур сыгран. Нажмите «СЛЕДУЮЩИЙ ТУР».";
    QTest::newRow("next round") << "1ca12ca23ca14cax5ca16ca27ca1n" << number;
    QTest::newRow("game over") << "1ca12ca23ca14cax5ca16ca27ca1n1ca22ca13cax"
                               << "Все вопросы оценены. Нажмите «ИТОГИ».";
    QTest::newRow("results") << "1ca12ca23ca14cax5ca16ca27ca1n1ca22ca13caxt"
                             << "Итоги на табло. Игра окончена: «ВЫХОД» закрывает программу.";
}

// Rule: the line tells the one thing the board lets the host do now.
void ConsoleTest::theHostIsToldWhatComesNext()
{
    QFETCH(QString, steps);
    QFETCH(QString, next);
    GameDriver game(10);
    ConsoleDriver console(game.form());
    drive(game, steps);
    console.console().refresh();
    QCOMPARE(console.text("nextStep"), next);
}

// Rule: a number whose slot the file did not fill opens an empty question; the console says
// so rather than showing a blank.
void ConsoleTest::aNumberPastTheFileIsSaidToBeEmpty()
{
    GameDriver game(3);
    ConsoleDriver console(game.form());
    console.click(control::number5);
    QCOMPARE(console.text("questionHeading"),
             QStringLiteral("Номер 5 — вопрос 5: в файле его нет, на табло пусто"));
    QCOMPARE(console.text("question"), QString());
    QCOMPARE(console.text("answer"), QString());
}

// Rule: the console is where a long question is read whole: every character is there, lines
// wrap inside the box (inside a word too long for a line), and the box scrolls.
void ConsoleTest::longTextsWrapInFullAndScroll()
{
    QString words;
    while (words.size() < 600)
        words += QStringLiteral("Какой знак разрешает движение только прямо? ");
    const QString unbroken(600, QChar(u'Ж'));
    loadBank({{words, unbroken}});
    RecordingSound sound;
    Form1 board(sound);
    board.Show();
    ConsoleDriver console(board);
    console.console().resize(800, 600);
    console.click(control::number1);
    QCOMPARE(console.text("question"), words);
    QCOMPARE(console.text("answer"), unbroken);
    QApplication::processEvents();
    for (const char* name : {"question", "answer"}) {
        auto* box = console.console().findChild<QPlainTextEdit*>(name);
        const QTextLayout* lines = box->document()->firstBlock().layout();
        QVERIFY2(lines->lineCount() > 3, name);
        for (int n = 0; n < lines->lineCount(); ++n)
            QVERIFY2(lines->lineAt(n).naturalTextWidth() <= box->viewport()->width(), name);
        QVERIFY2(box->verticalScrollBar()->maximum() > 0, name);
    }
}

// Rule: texts from the file are shown as they stand, markup not applied, and control
// characters as the board shows them, as visible symbols.
void ConsoleTest::textsShowAsPlainText()
{
    loadBank({{QStringLiteral("<b>жирный</b> &amp;"), QStringLiteral("<i>ответ</i>\tа\0б")}});
    RecordingSound sound;
    Form1 board(sound);
    board.Show();
    ConsoleDriver console(board);
    console.click(control::number1);
    QCOMPARE(console.text("question"), QStringLiteral("<b>жирный</b> &amp;"));
    QCOMPARE(console.text("answer"), QStringLiteral("<i>ответ</i> а\u2400б"));
    for (QLabel* label : console.console().findChildren<QLabel*>())
        QVERIFY2(label->textFormat() == Qt::PlainText, qPrintable(label->objectName()));
}

// Rule: undo and redo are whatever is handed in, enabled as its "can" test says, and the
// console reads the board again after each.
void ConsoleTest::undoAndRedoAreHandedIn()
{
    GameDriver game(10);
    int undone = 0, redone = 0;
    bool canUndo = false;
    HostActions actions;
    actions.undo = [&] { ++undone; };
    actions.redo = [&] { ++redone; };
    actions.canUndo = [&] { return canUndo; };
    ConsoleDriver console(game.form(), actions);
    QVERIFY(!console.enabled("undo"));
    QVERIFY(console.enabled("redo")); // no "can" test: enabled whenever it is given

    console.click(control::number2);
    QVERIFY(!console.enabled("undo"));
    canUndo = true;
    console.console().refresh();
    QVERIFY(console.enabled("undo"));
    console.click("undo");
    console.click("redo");
    console.click("redo");
    QCOMPARE(undone, 1);
    QCOMPARE(redone, 2);

    canUndo = false;
    console.click("redo");
    QVERIFY(!console.enabled("undo"));
}

// Rule: ВЫХОД on the console is the board's exit command, through the board's handler.
void ConsoleTest::exitOnTheConsoleIsTheBoardsExit()
{
    GameDriver game(10);
    ConsoleDriver console(game.form());
    QStringList handled;
    game.form().controls().onHandled([&](control::Name name) { handled << named(name); });
    QVERIFY(game.form().controls().click(control::number1));
    QVERIFY(game.timerRunning());
    console.click(control::exitCommand);
    QCOMPARE(handled, named({control::number1, control::exitCommand}));
    QVERIFY(!game.timerRunning());
    QVERIFY(!game.form().controls().window()->isVisible());
}

// Rule: the host sees in the console that the game's journal is no longer written, and why.
void ConsoleTest::aJournalThatStoppedIsSaidInTheConsole()
{
    GameDriver game(10);
    QString fault;
    HostActions actions;
    actions.journalFault = [&fault] { return fault; };
    ConsoleDriver console(game.form(), actions);
    QLabel* journal = console.console().findChild<QLabel*>("journal");
    QVERIFY(journal);
    QVERIFY(!journal->isVisible());
    fault = QStringLiteral("на диске нет места");
    console.console().refresh();
    QVERIFY(journal->isVisible());
    QCOMPARE(console.text("journal"), QStringLiteral("Журнал игры не записывается: на диске нет "
                                                     "места. Игра сохранена до этого места."));
}

// Rule: a screen reader finds every button, label and text box of the console by name.
void ConsoleTest::everyButtonAndTextHasAnAccessibleName()
{
    GameDriver game(10);
    ConsoleDriver console(game.form());
    QCOMPARE(console.console().accessibleName(), QStringLiteral("ТРИВИАДА — пульт ведущего"));
    const QList<QWidget*> widgets = console.console().findChildren<QWidget*>();
    int named = 0;
    for (QWidget* widget : widgets) {
        if (!qobject_cast<QPushButton*>(widget) && !qobject_cast<QLabel*>(widget) &&
            !qobject_cast<QPlainTextEdit*>(widget))
            continue;
        QVERIFY2(!widget->accessibleName().isEmpty(), qPrintable(widget->objectName()));
        ++named;
    }
    // Buttons (the countdown's pause and +10 s among them), labels (one for the journal), the
    // pictures' labels, text boxes.
    QCOMPARE(named, 18 + 11 + 4 + 2);
    QCOMPARE(console.button(control::number4)->accessibleName(), QStringLiteral("Номер 4"));
    QCOMPARE(console.button(control::judgeTeam1)->accessibleName(), QStringLiteral("1 КОМАНДА"));
}

// Rule: with one screen (the offscreen platform has one) the console opens as an ordinary
// window and the board stays where it is.
void ConsoleTest::withOneScreenBothAreOrdinaryWindows()
{
    QCOMPARE(QGuiApplication::screens().size(), 1);
    GameDriver game(10);
    BoardWindow* board = game.form().controls().window();
    QVERIFY(QTest::qWaitForWindowExposed(board));
    const QRect before = board->geometry();
    HostScreen host(game.form(), 2);
    host.open();
    QVERIFY(QTest::qWaitForWindowExposed(&host.console()));
    QTest::qWait(400); // longer than the placement waits for screens to settle
    QVERIFY(!host.console().isMaximized() && !host.console().isFullScreen());
    QVERIFY(!board->isFullScreen());
    QCOMPARE(board->geometry(), before);
}

// Rule: the keyboard focus is on the button the host presses next, and never rests on ВЫХОД.
void ConsoleTest::theFocusGoesToWhatComesNext()
{
    GameDriver game(10);
    ConsoleDriver console(game.form());
    const auto focused = [&] { return console.console().focusWidget(); };
    QCOMPARE(focused(), console.button(control::number1));
    console.click(control::number1);
    QVERIFY(focused() != console.button(control::exitCommand));
    for (int tick = 0; tick < 6; ++tick)
        game.tick();
    QCOMPARE(focused(), console.button(control::showAnswer));
    console.click(control::showAnswer);
    QCOMPARE(focused(), console.button(control::judgeTeam1));
    console.click(control::judgeWrong);
    QCOMPARE(focused(), console.button(control::number2));
    QCOMPARE(console.button(control::exitCommand)->focusPolicy(), Qt::NoFocus);
}

QTEST_MAIN(ConsoleTest)
#include "test_console.moc"
