// A game kept by its session: judgments taken back and put back on the board, the notice
// that says so, the journal of every event, a game carried on from its journal after the
// program was cut off, refusals of journals that do not fit, and the list of played games.
#include "board_snapshot.h"
#include "game_driver.h"
#include "kept_journals.h"

#include "board/board_canvas.h"
#include "journal/history.h"
#include "journal/journal.h"
#include "journal/journal_lock.h"
#include "journal/journal_stop.h"
#include "journal/resume.h"

#include "questions/module1.h"
#include <QLabel>
#include <QTemporaryDir>

#include <QScopeGuard>
#include <QtTest>

#include <memory>

namespace {

// The host's mouse on the board: a click through the control layer, heard by the session.
void click(GameDriver& game, control::Name name) { QVERIFY(game.form().controls().click(name)); }

// Runs one countdown to its end. The loop makes one tick more than kCountdownStart, and that last
// tick is the one that finishes the countdown: the tests that listen to a full run hear five "tik"
// and then "gong". With one tick fewer, the answer would not yet be on offer.
void countDown(GameDriver& game)
{
    for (int tick = 0; tick < Form1::kCountdownStart + 1; ++tick)
        game.tick();
}

// Plays `number` up to its judgment's moment: open, count down, show the answer.
void upToJudgment(GameDriver& game, int number)
{
    // The order is fixed by the board: the answer can be shown only after the countdown has ended.
    // A QVERIFY that fails in click() returns from click() alone, so the later steps still run;
    // the first failure in the log is the one to read.
    click(game, GameDriver::numberButton(number));
    countDown(game);
    click(game, control::showAnswer);
}

// Leaves four events in the journal for one question: the opening, the end of the countdown, the
// answer shown and the judgment. Tests that count events rely on this.
void playQuestion(GameDriver& game, int number, control::Name judge)
{
    upToJudgment(game, number);
    click(game, judge);
}

// Returns an empty string both when no notice has been made yet, as the label is then null, and
// when the notice is hidden. isVisibleTo() asks about the label relative to its window, so the
// window itself need not be on the screen.
QString noticeText(GameDriver& game)
{
    const QLabel* label = game.session().notice().label();
    return label && label->isVisibleTo(game.form().controls().window()) ? label->text() : QString();
}

// Reads the journal back from disk while the game still runs, so it first waits up to ten seconds
// for what is pending to be written. If the wait runs out it only warns and reads what is there;
// the test then fails on its own comparisons.
journal::Contents journalOf(GameDriver& game)
{
    if (!game.session().settleJournal(std::chrono::seconds(10)))
        qWarning("the journal is not all on disk");
    return journal::readFile(game.session().journalPath());
}

} // namespace

// Qt Test runs the private slots in the order they are declared, and a slot whose name ends in
// _data supplies the rows for its namesake. The tests share one journal folder, so each starts
// from an empty one only because cleanup() clears it. A program cut off is played by letting a
// GameDriver go out of scope, and a new driver on the same folder stands for the next start.
class SessionTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { prepareApplication(); }
    // Runs before each test and each data row. Without a valid temporary folder every later
    // journal check would fail for the wrong reason, so the test stops here.
    void init() { QVERIFY(journals_.isValid()); }
    void cleanup();
    void undoTakesBackTheLastJudgmentAndWhatFollowed();
    void undoWorksFromTheResultsScreen();
    void undoStepsBackAcrossARoundChange();
    void redoPutsBackWhatUndoTook();
    void aCountdownPutBackStartsAgainAndIsHeard();
    void somethingNewAfterUndoEndsRedo();
    void undoWithNothingToUndoDoesNothing();
    void aRebuiltBoardIsToldOnceNotEventByEvent();
    void theNoticeLiesOverThePictureAndGoes();
    void theJournalHoldsEveryEventAndTheResult();
    void aGameCutOffIsCarriedOnAsItWas_data();
    void aGameCutOffIsCarriedOnAsItWas();
    void aJournalThatDoesNotFitTheBoardIsRefused();
    void resumeFindsTheNewestUnfinishedGameOfTheFile();
    void historyListsTheFinishedGamesNewestFirst();
    void historyNamesTheTeamsTheHostNamed_data();
    void historyNamesTheTeamsTheHostNamed();
    void aGameCarriedOnKeepsTheSettingsItBeganWith();
    void aReadOnlyStateFolderLeavesTheGamePlaying();
    void aJournalOfTodaysFormatIsCarriedOnAndListed();
    void aJournalThatStoppedEarlyIsListedAndSaidOnResume();
    void aGameHeldByAnotherBoardIsNotResumed();
    // Rule: the teams' names typed before the first question, the host's pause and ten seconds
    // more are events of the journal: a resumed game has them, and undo keeps the names.
    void namesAndCountdownMovesAreJournaled();

  private:
    // Outlives the GameDriver objects, which are local to the tests, so a journal can still be
    // read after its game is gone. The folder is deleted together with this object.
    QTemporaryDir journals_;
};

// Runs after each test and each data row, also after a failed one. Several tests count the
// journals in the folder or list its games, and files left by an earlier test would change those
// counts.
void SessionTest::cleanup()
{
    for (const QString& journal : JournalFolder(journals_.path()).newestFirst())
        QFile::remove(journal);
}

void SessionTest::undoTakesBackTheLastJudgmentAndWhatFollowed()
{
    // The first argument is the number of questions in the game and the second the folder for its
    // journals. Ten questions make a full round of seven and a second round of three.
    GameDriver game(10, journals_.path());
    playQuestion(game, 3, control::judgeTeam1);
    playQuestion(game, 5, control::judgeWrong);
    upToJudgment(game, 1);
    // Taken with the answer shown and the judgment still open, which is exactly where undo has to
    // bring the board back.
    const BoardSnapshot beforeJudgment = BoardSnapshot::of(game.form());
    click(game, control::judgeTeam2);
    click(game, control::number2); // a countdown running
    // Kept before undo, because undo rebuilds the board by replaying events, and countdowns among
    // them would add sounds to this list if they were heard.
    const QStringList heard = game.played();

    // One undo takes back both the judgment and the opening of question 2 that came after it: a
    // step back is a judgment with all that followed, not a single click.
    QVERIFY(game.session().undo());
    QCOMPARE(BoardSnapshot::of(game.form()).differences(beforeJudgment), QString());
    QCOMPARE(game.played(), heard); // nothing replayed is heard
    QCOMPARE(noticeText(game), QStringLiteral("Отменено: 2 КОМАНДА"));

    // And further back, judgment by judgment, to the start of the game.
    QVERIFY(game.session().undo());
    QCOMPARE(game.text(control::wrongCount), QStringLiteral("0"));
    QCOMPARE(noticeText(game), QStringLiteral("Отменено: НЕВЕРНО"));
    QVERIFY(game.session().undo());
    QCOMPARE(game.text(control::team1Score), QStringLiteral("0"));
    QVERIFY(!game.session().canUndo());
    // With the first judgment taken back the board stands at question 3 again, its answer shown.
    // So judging is possible, button 3 is still used up, and button 5, opened later, is back.
    QVERIFY(game.enabled(control::judgeTeam1) && !game.shown(control::number3) &&
            game.shown(control::number5));
}

void SessionTest::undoWorksFromTheResultsScreen()
{
    // Seven questions make a game of one round, so after the seventh judgment the totals can be
    // opened without a next round.
    GameDriver game(7, journals_.path());
    for (int n = 1; n <= 6; ++n)
        playQuestion(game, n, control::judgeTeam1);
    upToJudgment(game, 7);
    const BoardSnapshot beforeJudgment = BoardSnapshot::of(game.form());
    click(game, control::judgeTeam2);
    click(game, control::totals);
    QCOMPARE(game.text(control::greeting), QStringLiteral("ПОЗДРАВЛЯЕМ!"));

    // The totals were opened after the last judgment, so they go with it in a single undo.
    QVERIFY(game.session().undo());
    QCOMPARE(BoardSnapshot::of(game.form()).differences(beforeJudgment), QString());
    QCOMPARE(game.text(control::greeting), QString());
    QCOMPARE(game.text(control::questionStrip), QStringLiteral("Q7"));
    // The journal still holds the click on the totals, but the undo written after it takes it
    // back, so the timeline as a whole counts as unfinished and the game can be resumed.
    QVERIFY(!journalOf(game).timeline.finished());
}

void SessionTest::undoStepsBackAcrossARoundChange()
{
    GameDriver game(10, journals_.path());
    // Odd questions go to team 1 and even ones to team 2, so both scores are above zero and a
    // mistake in rebuilding either one shows up in the snapshot.
    for (int n = 1; n <= 6; ++n)
        playQuestion(game, n, n % 2 ? control::judgeTeam1 : control::judgeTeam2);
    upToJudgment(game, 7);
    const BoardSnapshot beforeJudgment = BoardSnapshot::of(game.form());
    click(game, control::judgeWrong);
    click(game, control::nextRound);
    click(game, control::number4);
    QCOMPARE(game.text(control::roundNumber), QStringLiteral("2"));
    QVERIFY(game.timerRunning());

    // Three clicks are taken back at once here: the judgment, the change of round and the opening
    // of question 4 in round 2, whose countdown must stop as well.
    QVERIFY(game.session().undo());
    QCOMPARE(BoardSnapshot::of(game.form()).differences(beforeJudgment), QString());
    QCOMPARE(game.text(control::roundNumber), QStringLiteral("1"));
    QVERIFY(!game.timerRunning());
    // The round is played again from its seventh judgment.
    click(game, control::judgeTeam1);
    QVERIFY(game.enabled(control::nextRound));
    click(game, control::nextRound);
    click(game, control::number3);
    // Numbers go on from round to round: button 3 of round 2 is question 7 + 3 = 10. A round
    // counter left wrong by undo would show another question.
    QCOMPARE(game.text(control::questionStrip), QStringLiteral("Q10"));
}

void SessionTest::redoPutsBackWhatUndoTook()
{
    GameDriver game(10, journals_.path());
    playQuestion(game, 2, control::judgeTeam1);
    playQuestion(game, 6, control::judgeTeam2);
    upToJudgment(game, 4);
    // Stands at question 4 with its answer shown and no judgment yet. This is also where the first
    // redo must end, since redoing the judgment of question 6 brings back all that followed it, up
    // to the next judgment.
    const BoardSnapshot middle = BoardSnapshot::of(game.form());
    click(game, control::judgeWrong);
    const BoardSnapshot last = BoardSnapshot::of(game.form());

    QVERIFY(!game.session().canRedo());
    QVERIFY(game.session().undo());
    // The first undo took back the wrong answer on question 4, this one the judgment of question 6
    // together with the opening of question 4.
    QVERIFY(game.session().undo());
    QVERIFY(game.session().canRedo());
    QVERIFY(game.session().redo());
    QCOMPARE(noticeText(game), QStringLiteral("Возвращено: 2 КОМАНДА"));
    QCOMPARE(BoardSnapshot::of(game.form()).differences(middle), QString());
    QVERIFY(game.session().redo());
    QCOMPARE(BoardSnapshot::of(game.form()).differences(last), QString());
    QVERIFY(!game.session().canRedo());
    // With nothing left to put back redo returns false, and the comparison after it shows that the
    // board was not touched.
    QVERIFY(!game.session().redo());
    QCOMPARE(BoardSnapshot::of(game.form()).differences(last), QString());
}

void SessionTest::aCountdownPutBackStartsAgainAndIsHeard()
{
    GameDriver game(10, journals_.path());
    playQuestion(game, 1, control::judgeTeam1);
    click(game, control::number5);
    // Taken right after the click, before any tick. The two ticks that follow move the figure on,
    // but they are no events of the journal, so redo cannot bring them back and must return to
    // this picture.
    const BoardSnapshot opened = BoardSnapshot::of(game.form());
    game.tick();
    game.tick();
    QCOMPARE(game.text(control::countdownFigure), QStringLiteral("3"));
    // Takes back the judgment of question 1 and with it the opening of question 5; the redo after
    // it puts both on the board again.
    QVERIFY(game.session().undo());
    QVERIFY(game.session().redo());
    // Back at its click, running: the figures and sounds come again from the start.
    QCOMPARE(BoardSnapshot::of(game.form()).differences(opened), QString());
    // Only sounds made after this point are compared, because the list already holds those of
    // question 1 and of the two ticks.
    const qsizetype heard = game.played().size();
    countDown(game);
    QCOMPARE(game.played().mid(heard), (QStringList{"tik", "tik", "tik", "tik", "tik", "gong"}));
    QVERIFY(game.shown(control::showAnswer));
}

void SessionTest::somethingNewAfterUndoEndsRedo()
{
    GameDriver game(10, journals_.path());
    playQuestion(game, 1, control::judgeTeam1);
    QVERIFY(game.session().undo());
    // A new event in place of the one undone. It cuts off the way forward: if redo still worked,
    // question 1 would be judged twice, once for team 1 and once as wrong.
    click(game, control::judgeWrong);
    QVERIFY(!game.session().canRedo());
    QVERIFY(!game.session().redo());
    QCOMPARE(game.text(control::team1Score), QStringLiteral("0"));
    QCOMPARE(game.text(control::wrongCount), QStringLiteral("1"));
}

void SessionTest::undoWithNothingToUndoDoesNothing()
{
    GameDriver game(10, journals_.path());
    QVERIFY(!game.session().undo());
    click(game, control::number3);
    game.tick();
    const BoardSnapshot counting = BoardSnapshot::of(game.form());
    // An opened question alone cannot be undone, since undo goes back to a judgment and there is
    // none yet.
    QVERIFY(!game.session().canUndo());
    QVERIFY(!game.session().undo());
    QVERIFY(!game.session().redo());
    QCOMPARE(BoardSnapshot::of(game.form()).differences(counting), QString());
    QVERIFY(game.timerRunning());
    QVERIFY(!game.session().notice().label()); // no notice was ever made
    const journal::Contents contents = journalOf(game);
    QCOMPARE(contents.fault, QString());
    // Neither the tick nor the refused undo and redo may leave a line in the journal, or a later
    // resume would replay something that did not happen.
    QCOMPARE(int(contents.timeline.steps().size()), 1); // the click alone, no undo
}

// Rule: while undo, redo or resume rebuild the board, no observer of the board's events hears
// the replayed events; the session tells of the new board once, at the end.
void SessionTest::aRebuiltBoardIsToldOnceNotEventByEvent()
{
    GameDriver game(10, journals_.path());
    playQuestion(game, 3, control::judgeTeam1);
    playQuestion(game, 5, control::judgeWrong);
    int heard = 0, told = 0;
    // Counts the events the board's control layer reports, while the counter below counts what the
    // session reports. After a rebuild only the second may grow, and by one, however many events
    // were replayed.
    game.form().controls().onHandled([&](control::Name) { ++heard; });
    game.session().onChanged([&] { ++told; });
    QVERIFY(game.session().undo());
    QCOMPARE(heard, 0);
    QCOMPARE(told, 1);
    QVERIFY(game.session().redo());
    QCOMPARE(heard, 0);
    QCOMPARE(told, 2);
    // The board's events are heard again after the rebuild.
    click(game, GameDriver::numberButton(1));
    QCOMPARE(heard, 1);
    QCOMPARE(told, 3);
    // Two full countdowns, one for each question played. A third run of sounds here would mean
    // that undo or redo had replayed a countdown aloud.
    QCOMPARE(game.played(), QStringList({"tik", "tik", "tik", "tik", "tik", "gong", "tik", "tik",
                                         "tik", "tik", "tik", "gong"}));
}

void SessionTest::theNoticeLiesOverThePictureAndGoes()
{
    GameDriver game(10, journals_.path());
    BoardWindow* window = game.form().controls().window();
    // The sizes and isVisible() checked below are those of a window really shown, so the test
    // waits until the window system has put it on the screen.
    QVERIFY(QTest::qWaitForWindowExposed(window));
    playQuestion(game, 1, control::judgeTeam1);
    // The second size is exactly twice the first, so a notice placed or sized without the board's
    // scale would pass at one size at most.
    for (const QSize size : {QSize(934, 616), QSize(1868, 1232)}) {
        // The window is made higher by the menu, since the canvas gets only what the menu leaves.
        // The new size reaches the canvas through the event loop, hence the waiting comparison
        // that follows.
        window->resize(size.width(), size.height() + window->menuWidget()->height());
        QTRY_COMPARE(window->canvas()->size(), size);
        // Undo and redo are used only to bring up a fresh notice at the new size; together they
        // leave the board as it was.
        QVERIFY(game.session().undo());
        QVERIFY(game.session().redo());
        const QLabel* notice = game.session().notice().label();
        QVERIFY(notice->isVisible());
        // Over the picture, left of the panel and above the number buttons, at the scale of
        // the board; no control of the board lies under it.
        const double scale = window->canvas()->scale();
        QCOMPARE(notice->geometry(), window->canvas()->mapRect(BoardNotice::kPlace));
        // The limits are in the board's own units and grow with it: 776 and 344 at a scale of 1
        // become 1552 and 688 at a scale of 2.
        QVERIFY(notice->geometry().right() < 776 * scale);
        QVERIFY(notice->geometry().bottom() < 344 * scale);
        // Looks at each visible named widget of the canvas for an overlap. The notice itself and
        // the panel are left out, as are widgets without a name, which are not controls of the
        // board.
        for (QWidget* control : window->canvas()->findChildren<QWidget*>())
            if (control != notice && control->isVisible() && !control->objectName().isEmpty() &&
                control->objectName() != named(control::panel))
                QVERIFY2(!control->geometry().intersects(notice->geometry()),
                         qPrintable(control->objectName()));
    }
    // Waits up to three times the normal showing time, so a slow machine does not fail the test
    // while a notice that stays for good still does.
    QTRY_VERIFY_WITH_TIMEOUT(!game.session().notice().label()->isVisible(),
                             BoardNotice::kShownMs * 3);
}

void SessionTest::theJournalHoldsEveryEventAndTheResult()
{
    GameDriver game(2, journals_.path());
    playQuestion(game, 4, control::judgeTeam2);
    playQuestion(game, 2, control::judgeTeam2);
    // Takes back the second judgment, which is then given to team 1 instead. The result must count
    // the answer once: 1 to 1, not 2 for team 2.
    QVERIFY(game.session().undo());
    click(game, control::judgeTeam1);
    click(game, control::totals);

    const journal::Contents contents = journalOf(game);
    QCOMPARE(contents.fault, QString());
    QCOMPARE(contents.game.questions.path, GameDriver::questionFile());
    // The steps read from disk must equal those in the session's memory, the undo and the judgment
    // it took back included: the journal is added to and keeps what was undone.
    QCOMPARE(contents.timeline.steps(), game.session().timeline().steps());
    QVERIFY(contents.timeline.finished());
    QVERIFY(contents.result);
    QCOMPARE(contents.result->score.team1, 1);
    QCOMPARE(contents.result->score.team2, 1);
    QCOMPARE(contents.result->line, QStringLiteral("Боевая ничья! Все молодцы!"));
    // Only ticks that end a countdown are events of the game.
    QCOMPARE(contents.timeline.count(control::countdown), 2);
}

void SessionTest::aGameCutOffIsCarriedOnAsItWas_data()
{
    QTest::addColumn<int>("judged");   // questions played to their judgment
    QTest::addColumn<QString>("then"); // what the host did after them
    QTest::newRow("right after a judgment") << 3 << "";
    QTest::newRow("mid-countdown") << 2 << "open";
    QTest::newRow("answer offered") << 2 << "gong";
    QTest::newRow("answer shown") << 2 << "answer";
    QTest::newRow("after an undo") << 3 << "undo";
    // Seven judgments fill a round; the next row goes one click further, to the new round with no
    // question opened yet.
    QTest::newRow("round complete") << 7 << "";
    QTest::newRow("next round") << 7 << "next";
    QTest::newRow("results shown") << 10 << "totals";
}

void SessionTest::aGameCutOffIsCarriedOnAsItWas()
{
    QFETCH(int, judged);
    QFETCH(QString, then);
    BoardSnapshot before;
    QString path;
    {
        GameDriver game(10, journals_.path());
        for (int n = 1; n <= judged; ++n) {
            // Questions 1 to 7 belong to the first round, so the board has to be moved on once
            // before the eighth can be opened.
            if (n == 8)
                click(game, control::nextRound);
            // The buttons start again at 1 in each round: n = 8 gives (8 - 1) % 7 + 1 = 1 and n =
            // 10 gives 3. Every third question is judged wrong, so ten questions end with seven
            // for team 1 and three wrong.
            playQuestion(game, (n - 1) % 7 + 1, n % 3 ? control::judgeTeam1 : control::judgeWrong);
        }
        // Used only by rows with two judged questions, where it opens question 3. After seven
        // judgments there would be no button 8.
        if (then == "open" || then == "gong" || then == "answer")
            click(game, GameDriver::numberButton(judged + 1));
        if (then == "open")
            game.tick(); // the figure 4 shows; the countdown will start again
        if (then == "gong" || then == "answer")
            countDown(game);
        if (then == "answer")
            click(game, control::showAnswer);
        if (then == "undo")
            QVERIFY(game.session().undo());
        if (then == "next")
            click(game, control::nextRound);
        if (then == "totals")
            click(game, control::totals);
        // Both values are taken while the game still exists; the form and the session are gone
        // after the closing brace.
        before = BoardSnapshot::of(game.form());
        path = game.session().journalPath();
    } // the program ends here, whatever it was doing

    // No settling beforehand: a journal must be readable in full once its game has ended, whatever
    // state the game was in.
    const journal::Contents contents = journal::readFile(path);
    QCOMPARE(contents.fault, QString());
    GameDriver resumed(10, journals_.path());
    QCOMPARE(resumed.session().resume(path, contents), QString());
    // The only control allowed to differ. In the "open" row the cut-off board showed 4, while the
    // resumed one starts its countdown afresh and shows no figure until the first tick.
    const QStringList countdown = named({control::countdownFigure});
    QCOMPARE(BoardSnapshot::of(resumed.form()).differences(before, countdown), QString());
    QVERIFY(resumed.played().isEmpty());
    if (then == "open") {
        QCOMPARE(resumed.text(control::countdownFigure), QString());
        countDown(resumed);
        QCOMPARE(resumed.played(), (QStringList{"tik", "tik", "tik", "tik", "tik", "gong"}));
    }
    // It goes on in the same journal.
    QCOMPARE(resumed.session().journalPath(), path);
    // Resuming must add to the old journal; a second file would make one game look like two.
    QCOMPARE(JournalFolder(journals_.path()).newestFirst().size(), 1);
}

void SessionTest::aJournalThatDoesNotFitTheBoardIsRefused()
{
    QString path;
    {
        GameDriver game(10, journals_.path());
        for (int n = 1; n <= 4; ++n)
            playQuestion(game, n, control::judgeTeam1);
        path = game.session().journalPath();
    }
    // Only three questions, while the journal holds four played ones, so the replay must come to
    // an event this board cannot take.
    GameDriver smaller(3, journals_.path());
    const BoardSnapshot start = BoardSnapshot::of(smaller.form());
    const QString fault = smaller.session().resume(path, journal::readFile(path));
    // Each question is four events, so three questions fill 3 * 4 = 12 and the opening of the
    // fourth is event 13 of 16. The twelve that did fit must leave no trace on the board, as the
    // next comparison checks.
    QVERIFY2(fault.contains(QStringLiteral("событие 13 из 16 (Command4)")), qPrintable(fault));
    QCOMPARE(BoardSnapshot::of(smaller.form()).differences(start), QString());
    QVERIFY(smaller.played().isEmpty());
    QVERIFY(smaller.session().journalPath().isEmpty()); // nothing written
}

void SessionTest::resumeFindsTheNewestUnfinishedGameOfTheFile()
{
    const JournalFolder folder(journals_.path());
    const QDateTime start = QDateTime::currentDateTimeUtc().addDays(-1);
    const QByteArray digest(64, 'a');
    // Writes a journal by hand, without a board, so that its time, question file and digest can be
    // chosen freely. It holds one judged question; with `done` the totals are added, which makes
    // the game a finished one.
    const auto make = [&](int hour, const QString& file, const QByteArray& sha, bool done) {
        QByteArray bytes = journal::openingLines({start.addSecs(hour * 3600), {file, sha}});
        for (control::Name step :
             {control::number1, control::countdown, control::showAnswer, control::judgeTeam1})
            bytes += journal::stepLine(step.spelling());
        if (done)
            bytes += journal::stepLine(control::totals.spelling());
        const QString path = folder.newJournal(start.addSecs(hour * 3600), hour);
        QFile out(path);
        out.open(QIODevice::WriteOnly);
        out.write(bytes);
        return path;
    };
    const QString file = QStringLiteral("/quiz/tur");
    const journal::QuestionFile current{file, digest};

    // With an empty folder the answer is a message instead of a game, and it must tell the host
    // which question file and which folder were searched.
    const auto none = findGameToResume(folder, current);
    QVERIFY(std::holds_alternative<QString>(none));
    QVERIFY(std::get<QString>(none).contains(file));
    QVERIFY(std::get<QString>(none).contains(folder.path()));

    // The only journal that fits, and the oldest. The three newer ones must each be passed over
    // for a reason of their own: finished, of another question file, not a journal at all.
    const QString older = make(1, file, digest, false);
    make(2, file, digest, true);
    make(3, QStringLiteral("/other/tur"), digest, false);
    QFile foreign(folder.newJournal(start.addSecs(4 * 3600), 4));
    foreign.open(QIODevice::WriteOnly);
    foreign.write("not a journal\n");
    foreign.close();
    const auto found = findGameToResume(folder, current);
    QVERIFY(std::holds_alternative<GameToResume>(found));
    QCOMPARE(std::get<GameToResume>(found).journal, older);

    // The same path with another digest means the questions were edited since. The game must not
    // be resumed on them, and the message names the journal that was left alone.
    const auto changed = findGameToResume(folder, {file, QByteArray(64, 'b')});
    QVERIFY(std::holds_alternative<QString>(changed));
    QVERIFY(std::get<QString>(changed).contains(QStringLiteral("изменился")));
    QVERIFY(std::get<QString>(changed).contains(older));
}

void SessionTest::historyListsTheFinishedGamesNewestFirst()
{
    {
        GameDriver game(1, journals_.path());
        playQuestion(game, 1, control::judgeWrong);
        click(game, control::totals);
    }
    // The list is ordered by time, and two games started within the same moment would have no
    // certain order.
    QTest::qWait(5); // the next game starts later
    {
        GameDriver game(2, journals_.path());
        playQuestion(game, 1, control::judgeTeam1);
        playQuestion(game, 2, control::judgeTeam1);
        click(game, control::totals);
    }
    {
        GameDriver game(2, journals_.path());
        playQuestion(game, 1, control::judgeTeam2); // cut off: not finished
    }
    QStringList unread;
    // Journals that cannot be read are reported through `unread`. The game cut off is readable, so
    // it must appear neither there nor in the list.
    const std::vector<FinishedGame> games = finishedGames(JournalFolder(journals_.path()), &unread);
    QVERIFY(unread.isEmpty());
    QCOMPARE(int(games.size()), 2);
    QCOMPARE(games[0].score.team1, 2);
    const QString line = historyLine(games[0]);
    QVERIFY2(line.endsWith(
                 QStringLiteral("  /quiz/tur  1 КОМАНДА 2 : 0 2 КОМАНДА  неверных ответов: 0")),
             qPrintable(line));
    QVERIFY(line.startsWith(games[0].finished.toLocalTime().toString("yyyy-MM-dd HH:mm")));
    // The older game comes second, with its single wrong answer.
    QCOMPARE(games[1].score.wrong, 1);
}

void SessionTest::historyNamesTheTeamsTheHostNamed_data()
{
    // The first two columns are the name of team 2 from each source, empty when not given; the
    // third is how the list must show it. The "%1" in the names would be replaced or shifted if a
    // name went through QString::arg() as part of a pattern.
    QTest::addColumn<QString>("inSettings");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("listed");
    QTest::newRow("typed on the console") << ""
                                          << "Зебра %1"
                                          << "«Зебра %1»";
    QTest::newRow("in the settings file") << "Зебра %1"
                                          << ""
                                          << "«Зебра %1»";
    QTest::newRow("typed over the settings") << "Жираф"
                                             << "Зебра %1"
                                             << "«Зебра %1»";
    QTest::newRow("points alone") << ""
                                  << ""
                                  << "2 КОМАНДА";
}

// A game whose teams have names, from its settings or typed by the host, is listed by the
// names, with the board's result line, points and all; a game of points alone has its result
// line too. A name is printed as typed, "%1" in it too.
void SessionTest::historyNamesTheTeamsTheHostNamed()
{
    QFETCH(QString, inSettings);
    QFETCH(QString, typed);
    QFETCH(QString, listed);
    // Question 1 is worth three points here, so points and numbers of right answers differ and
    // cannot be mistaken for each other below.
    Модуль1::settings.questionPoints = {{1, 3}};
    Модуль1::settings.team2 = inSettings;
    // The settings are global to the program, so they are put back even when a failed check
    // returns early; otherwise the later tests would play with these names and points.
    const auto plainAgain = qScopeGuard([] { Модуль1::settings = {}; });
    QString resultLine;
    {
        GameDriver game(2, journals_.path());
        if (!typed.isEmpty())
            QVERIFY(game.session().nameTeam(2, typed));
        playQuestion(game, 1, control::judgeTeam2);
        playQuestion(game, 2, control::judgeWrong);
        click(game, control::totals);
        // Read while the board still exists, to be compared with what the list prints from the
        // journal alone.
        resultLine = game.form().controls().caption(control::questionStrip);
    }
    QVERIFY2(resultLine.contains("3 : 0"), qPrintable(resultLine));
    QStringList unread;
    const std::vector<FinishedGame> games = finishedGames(JournalFolder(journals_.path()), &unread);
    QCOMPARE(int(games.size()), 1);
    const QString line = historyLine(games[0]);
    // Fields are parted by two spaces, and section() from 2 on drops the time and the question
    // file. What is left gives right answers in team order, 0 : 1, and then the board's own line
    // with the points, 3 : 0.
    QCOMPARE(line.section(QStringLiteral("  "), 2), QStringLiteral("1 КОМАНДА 0 : 1 ") + listed +
                                                        QStringLiteral("  неверных ответов: 1  ") +
                                                        resultLine);
}

// A game carried on plays with the settings it began with, whatever the file says by then;
// a journal written before the settings were kept plays with the file's, as it did.
void SessionTest::aGameCarriedOnKeepsTheSettingsItBeganWith()
{
    const auto plainAgain = qScopeGuard([] { Модуль1::settings = {}; });
    Модуль1::settings.team1 = QStringLiteral("Зебра");
    Модуль1::settings.questionPoints = {{1, 3}};
    QString path;
    {
        GameDriver game(10, journals_.path());
        playQuestion(game, 1, control::judgeTeam1);
        path = game.session().journalPath();
        // The settings are changed right after this game ends, so its journal must be whole on
        // disk first.
        QVERIFY(game.session().settleJournal(std::chrono::seconds(10)));
    }
    // The file edited while the game was cut off.
    Модуль1::settings = {};
    Модуль1::settings.team1 = QStringLiteral("Другие");
    GameDriver resumed(10, journals_.path());
    QCOMPARE(resumed.session().resume(path, journal::readFile(path)), QString());
    QCOMPARE(resumed.form().controls().caption(control::judgeTeam1), QStringLiteral("Зебра"));
    // Three points for question 1 come from the settings the game began with; the present ones
    // give it no points of its own.
    QCOMPARE(resumed.text(control::team1Score), QStringLiteral("3"));

    const QString old =
        JournalFolder(journals_.path())
            .newJournal(QDateTime::fromString("2026-12-19T13:17:56.271Z", Qt::ISODateWithMs), 1);
    // The kept bytes are copied into the test's folder, since resuming adds to the journal it is
    // given.
    QVERIFY(writeFile(old, keptJournal("cut_off_game")));
    Модуль1::settings = {};
    Модуль1::settings.team2 = QStringLiteral("Жираф");
    // In the kept journal team 2 was right on question 2, so a score of 5 below proves that the
    // present settings were used.
    Модуль1::settings.questionPoints = {{2, 5}};
    GameDriver fromOld(10, journals_.path());
    QCOMPARE(fromOld.session().resume(old, journal::readFile(old)), QString());
    QCOMPARE(fromOld.form().controls().caption(control::judgeTeam2), QStringLiteral("Жираф"));
    QCOMPARE(fromOld.text(control::team2Score), QStringLiteral("5"));
}

void SessionTest::aReadOnlyStateFolderLeavesTheGamePlaying()
{
    // A file where the state folder should be: nothing can be made there, not even by root.
    const QString blocked = journals_.filePath("blocked");
    // Opening for writing creates the file; the temporary QFile closes it at once.
    QVERIFY(QFile(blocked).open(QIODevice::WriteOnly));
    // Together with the next call this asks for exactly one warning: the expected one is taken out
    // by ignoreMessage(), which fails the test if it does not come, and any further one about the
    // journal fails it here.
    QTest::failOnWarning(QRegularExpression("журнал"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("журнал игры не удаётся записать.*"
                                                          "эта игра не будет сохранена"));
    GameDriver game(10, blocked + "/triviada");
    playQuestion(game, 1, control::judgeTeam1);
    playQuestion(game, 2, control::judgeTeam2);
    // Told on the board and to the console once the writer has tried.
    QTRY_VERIFY(!game.session().journalFault().isEmpty());
    QVERIFY2(noticeText(game).startsWith(QStringLiteral("Игра не сохраняется: не удаётся создать")),
             qPrintable(noticeText(game)));
    QCOMPARE(game.text(control::team1Score), QStringLiteral("1"));
    QCOMPARE(game.text(control::team2Score), QStringLiteral("1"));
    // Undo and redo work without a journal.
    QVERIFY(game.session().undo());
    QCOMPARE(game.text(control::team2Score), QStringLiteral("0"));
    QVERIFY(game.session().redo());
    QCOMPARE(game.text(control::team2Score), QStringLiteral("1"));
}

// Journals written by today's program, kept as fixed bytes: the game cut off is carried on on
// the board as it stood, in the same journal, and the finished game is in the list of games.
void SessionTest::aJournalOfTodaysFormatIsCarriedOnAndListed()
{
    BoardSnapshot before;
    {
        // Plays live the same events as the kept journal, to learn how the board must look. Its
        // own journal goes to a subfolder, so that it stays out of the list of games checked at
        // the end.
        GameDriver game(10, journals_.path() + "/live");
        playQuestion(game, 1, control::judgeTeam1);
        playQuestion(game, 2, control::judgeTeam2);
        playQuestion(game, 3, control::judgeWrong);
        // Leaves undo, redo and undo again before a new judgment of question 3, so the kept
        // journal is tested on all three kinds of replay. Team 1 ends with questions 1 and 3, team
        // 2 with question 2.
        QVERIFY(game.session().undo());
        QVERIFY(game.session().redo());
        QVERIFY(game.session().undo());
        click(game, control::judgeTeam1);
        click(game, GameDriver::numberButton(4));
        before = BoardSnapshot::of(game.form());
    }
    const QString cut =
        JournalFolder(journals_.path())
            .newJournal(QDateTime::fromString("2026-12-19T13:17:56.271Z", Qt::ISODateWithMs), 1);
    QVERIFY(writeFile(cut, keptJournal("cut_off_game")));
    const journal::Contents contents = journal::readFile(cut);
    QCOMPARE(contents.fault, QString());
    GameDriver resumed(10, journals_.path());
    QCOMPARE(resumed.session().resume(cut, contents), QString());
    QCOMPARE(
        BoardSnapshot::of(resumed.form()).differences(before, named({control::countdownFigure})),
        QString());
    QCOMPARE(resumed.text(control::team1Score), QStringLiteral("2"));
    QCOMPARE(resumed.text(control::team2Score), QStringLiteral("1"));
    countDown(resumed);
    click(resumed, control::showAnswer);
    click(resumed, control::judgeTeam2);
    QCOMPARE(resumed.session().journalPath(), cut);
    QVERIFY(resumed.session().settleJournal(std::chrono::seconds(10)));
    const journal::Contents carriedOn = journal::readFile(cut);
    QCOMPARE(carriedOn.fault, QString());
    // Three events were added: the end of the countdown, the answer shown and the judgment. A
    // larger number would mean that the replayed events had been written a second time.
    QCOMPARE(carriedOn.timeline.steps().size(), contents.timeline.steps().size() + 3);

    const QString finished =
        JournalFolder(journals_.path())
            .newJournal(QDateTime::fromString("2026-12-19T13:17:56.291Z", Qt::ISODateWithMs), 2);
    QVERIFY(writeFile(finished, keptJournal("finished_game")));
    QStringList unread;
    const std::vector<FinishedGame> games = finishedGames(JournalFolder(journals_.path()), &unread);
    QCOMPARE(unread, QStringList());
    // Only the finished game is listed. The one carried on lies in the same folder but has not
    // reached its totals.
    QCOMPARE(int(games.size()), 1);
    QVERIFY2(historyLine(games[0]).endsWith(
                 QStringLiteral("  /quiz/tur  1 КОМАНДА 6 : 3 2 КОМАНДА  неверных ответов: 1")),
             qPrintable(historyLine(games[0])));
}

// Rule: a game whose journal stopped before it did is listed as cut short, and comes back
// only as far as it was saved, which the resume says, once.
void SessionTest::aJournalThatStoppedEarlyIsListedAndSaidOnResume()
{
    QString path;
    {
        GameDriver game(10, journals_.path());
        playQuestion(game, 1, control::judgeTeam1);
        path = game.session().journalPath();
    }
    journal::markStopped(path); // as the writer does when the disk fails
    QStringList unread;
    const std::vector<FinishedGame> games = finishedGames(JournalFolder(journals_.path()), &unread);
    // The totals were not opened, and an ordinary unfinished game would be left out of the list;
    // the mark of a stopped journal is what brings this one in.
    QCOMPARE(int(games.size()), 1);
    QVERIFY(games[0].cutShort);
    QCOMPARE(games[0].score.team1, 1);
    QVERIFY2(historyLine(games[0]).contains(QStringLiteral("прервана")),
             qPrintable(historyLine(games[0])));

    // Read before resuming, because the resumed game writes to the file and so changes its time.
    const QString saved = journal::savedAtText(QFileInfo(path).lastModified());
    // Has to be set before the resume that gives the warning; the test fails if the warning does
    // not come or its text differs.
    QTest::ignoreMessage(QtWarningMsg,
                         qPrintable(QStringLiteral("журнал игры %1 остановился раньше игры: она "
                                                   "вернётся только до последнего сохранённого "
                                                   "действия, записанного %2.")
                                        .arg(path, saved)));
    GameDriver resumed(10, journals_.path());
    QCOMPARE(resumed.session().resume(path, journal::readFile(path)), QString());
    QCOMPARE(noticeText(resumed), QStringLiteral("Игра восстановлена до сохранённого ") + saved);
    QCOMPARE(resumed.text(control::team1Score), QStringLiteral("1"));
    QVERIFY(!journal::stoppedEarly(path)); // said once: the journal goes on whole from here
}

// Rule: one board writes a game; another asked to carry it on is refused and writes nothing.
void SessionTest::aGameHeldByAnotherBoardIsNotResumed()
{
    QString path;
    {
        GameDriver game(10, journals_.path());
        playQuestion(game, 1, control::judgeTeam1);
        path = game.session().journalPath();
    }
    const journal::Contents contents = journal::readFile(path);
    // Stays alive to the end of the test and so keeps hold of the journal while the second board
    // asks for it.
    GameDriver first(10, journals_.path());
    QCOMPARE(first.session().resume(path, contents), QString());
    GameDriver second(10, journals_.path());
    // The refusal must leave the second board as it began, with no journal of its own started
    // either.
    const BoardSnapshot start = BoardSnapshot::of(second.form());
    const QString refusal = second.session().resume(path, contents);
    QVERIFY2(refusal.contains(QStringLiteral("уже идёт на другом табло")), qPrintable(refusal));
    QCOMPARE(BoardSnapshot::of(second.form()).differences(start), QString());
    QVERIFY(second.session().journalPath().isEmpty());
}

void SessionTest::namesAndCountdownMovesAreJournaled()
{
    QString path;
    {
        GameDriver game(7, journals_.path());
        // The spaces around the name are dropped: the button below reads "Зебра".
        QVERIFY(game.session().nameTeam(1, QStringLiteral("  Зебра ")));
        // A name with a control character, here an escape, is refused whole, and the name typed
        // next is taken in its place. Percent signs, colons and quotation marks are ordinary text.
        QVERIFY(!game.session().nameTeam(2, QStringLiteral("Же\x1bлтые")));
        QVERIFY(game.session().nameTeam(2, QStringLiteral("Жираф: 100% «лучшие»")));
        playQuestion(game, 1, control::judgeTeam1);
        // Once a question is opened the names stand.
        QVERIFY(!game.session().nameTeam(1, QStringLiteral("Другая")));
        click(game, GameDriver::numberButton(2));
        // Added time and a pause are steps of their own for undo, unlike the opening of a
        // question. The three undos below therefore take back the pause, the ten seconds and then
        // the judgment of question 1.
        QVERIFY(game.session().addCountdownTime());
        QVERIFY(game.session().pauseCountdown());
        QVERIFY(!game.timerRunning());
        QVERIFY(game.session().undo()); // the pause taken back: the countdown runs again
        QVERIFY(game.timerRunning());
        QVERIFY(game.session().undo()); // the ten seconds
        QVERIFY(game.session().undo()); // the judgment: the names stay
        QCOMPARE(game.button(control::judgeTeam1)->text(), QStringLiteral("Зебра"));
        // Puts back the judgment of question 1 and the opening of question 2 after it. The ten
        // seconds and the pause stay undone, so the game is cut off with a plain countdown
        // running.
        QVERIFY(game.session().redo());
        path = game.session().journalPath();
        QVERIFY(game.session().settleJournal(std::chrono::seconds(10)));
    }
    const journal::Contents contents = journal::readFile(path);
    QCOMPARE(contents.fault, QString());
    GameDriver resumed(7, journals_.path());
    QCOMPARE(resumed.session().resume(path, contents), QString());
    QCOMPARE(resumed.button(control::judgeTeam1)->text(), QStringLiteral("Зебра"));
    QCOMPARE(resumed.button(control::judgeTeam2)->text(), QStringLiteral("Жираф: 100% «лучшие»"));
    QCOMPARE(resumed.text(control::team1Score), QStringLiteral("1"));
    // Question 2 was open when the game stopped: its countdown starts again.
    QVERIFY(resumed.timerRunning());
    // Ticks until the timer stops by itself instead of a fixed number of times, so the loop does
    // not depend on how long the resumed countdown is.
    while (resumed.timerRunning())
        resumed.tick();
    click(resumed, control::showAnswer);
    click(resumed, control::judgeTeam2);
    for (int n = 3; n <= 7; ++n)
        playQuestion(resumed, n, control::judgeTeam2);
    resumed.totals();
    // Team 2 has questions 2 to 7, which makes six, and team 1 has question 1. The line gives the
    // winner's points first, and the name appears as typed, its own quotation marks included.
    QCOMPARE(resumed.text(control::questionStrip),
             QStringLiteral("Результат:  6 : 1. Победила команда «Жираф: 100% «лучшие»»"));
}

QTEST_MAIN(SessionTest)
#include "test_session.moc"
