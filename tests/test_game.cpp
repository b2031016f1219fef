// Whole games through the board's handlers: the countdown and its sounds, the answer and the
// judgment, rounds of seven, the end of the game and the result line.
#include "game_driver.h"

#include <QtTest>

namespace {

// Expected text of the answer strip once the totals are shown. It is compared whole, so any change
// to its spacing or punctuation fails the result-line test.
const QString kSlogan =
    QStringLiteral("Правила движения каждый должен знать, и без промедления их нужно выполнять!");

// Counts the number buttons on the board, whether or not they can be pressed; each shown button
// adds one, so the result runs from 0 to 7. Being shown and being enabled are separate states
// here, which is why the tests ask about them separately.
int visibleNumbers(GameDriver& game)
{
    int count = 0;
    for (int n = 1; n <= 7; ++n)
        count += game.shown(GameDriver::numberButton(n));
    return count;
}

// True when at least one number button is enabled, even if that button is hidden. At the end of a
// round this is true while visibleNumbers gives 0.
bool anyNumberEnabled(GameDriver& game)
{
    for (int n = 1; n <= 7; ++n)
        if (game.enabled(GameDriver::numberButton(n)))
            return true;
    return false;
}

} // namespace

// Each test builds its own GameDriver, so no score, round or timer passes from one test to the
// next. Qt Test pairs a slot ending in _data with the slot of the same name and runs the latter
// once for each row. Renaming one without the other breaks the pair.
class GameTest : public QObject {
    Q_OBJECT
  private slots:
    // Qt Test runs this once, before the first test.
    void initTestCase() { prepareApplication(); }
    void aNumberOpensItsQuestionAndCountsDown();
    void theAnswerUnlocksTheJudgesOnce();
    void gamesEndOnceEveryLoadedQuestionIsJudged_data();
    void gamesEndOnceEveryLoadedQuestionIsJudged();
    void wrongAnswersCountTowardTheSeven();
    void laterRoundsOpenLaterQuestions_data();
    void laterRoundsOpenLaterQuestions();
    void theResultLineNamesTheWinner_data();
    void theResultLineNamesTheWinner();
    void roundFifteenReadsPastTheTablesAsEmpty_data();
    void roundFifteenReadsPastTheTablesAsEmpty();
    void exitStopsARunningCountdown();
    void outsideClicksReachOnlyWhatTheHostCouldClick();
};

void GameTest::aNumberOpensItsQuestionAndCountsDown()
{
    GameDriver game(10);
    // Opening a question hides its own button, locks the other six while leaving them on the
    // board, and starts the timer without a sound.
    game.open(4);
    QCOMPARE(game.text(control::questionStrip), QStringLiteral("Q4"));
    QCOMPARE(game.text(control::questionsOpened), QStringLiteral("1"));
    QVERIFY(game.text(control::answerStrip).isEmpty());
    QVERIFY(game.text(control::countdownFigure)
                .isEmpty()); // the first figure comes with the first tick
    QVERIFY(!game.shown(control::number4));
    QCOMPARE(visibleNumbers(game), 6);
    QVERIFY(!anyNumberEnabled(game));
    QVERIFY(game.timerRunning());
    QVERIFY(game.played().isEmpty());

    const QStringList figures = {"4", "3", "2", "1", "0"};
    // The ticks are direct calls of the handler, so the test waits for no real time. Tick 0 must
    // show "4" and bring the sounds played to one, tick 4 must show "0" and bring them to five,
    // with the timer still running after it.
    for (int tick = 0; tick < 5; ++tick) {
        game.form().Timer1_Timer();
        QCOMPARE(game.text(control::countdownFigure), figures[tick]);
        QCOMPARE(game.played().size(), tick + 1);
        QCOMPARE(game.played().last(), QStringLiteral("tik"));
        QVERIFY(!game.shown(control::showAnswer));
        QVERIFY(game.timerRunning());
    }
    // The countdown takes six ticks, not five: the sixth has no figure, and it sounds the gong,
    // brings up the answer button and stops the timer.
    game.form().Timer1_Timer();
    QCOMPARE(game.played(), (QStringList{"tik", "tik", "tik", "tik", "tik", "gong"}));
    QVERIFY(game.text(control::countdownFigure).isEmpty());
    QVERIFY(game.shown(control::showAnswer));
    QVERIFY(!game.timerRunning());
    QCOMPARE(game.text(control::questionStrip), QStringLiteral("Q4")); // the question stays up
}

void GameTest::theAnswerUnlocksTheJudgesOnce()
{
    GameDriver game(10);
    game.open(2);
    game.countDown();
    // The end of the countdown alone does not enable the judges; that takes the answer being
    // revealed.
    for (control::Name judge : control::kJudges)
        QVERIFY(!game.enabled(judge));
    game.reveal();
    QCOMPARE(game.text(control::answerStrip), QStringLiteral("A2"));
    QCOMPARE(game.text(control::questionStrip), QStringLiteral("Q2"));
    QVERIFY(!game.shown(control::showAnswer));
    for (control::Name judge : control::kJudges)
        QVERIFY(game.enabled(judge));
    QVERIFY(!anyNumberEnabled(game));

    // One verdict locks the judges again, so a question can be scored only once.
    game.judge('2');
    QCOMPARE(game.text(control::team2Score), QStringLiteral("1"));
    QCOMPARE(game.text(control::team1Score), QStringLiteral("0"));
    for (control::Name judge : control::kJudges)
        QVERIFY(!game.enabled(judge));
    // Every number is enabled again, but the one opened stays hidden for the round.
    QVERIFY(game.enabled(control::number2) && !game.shown(control::number2));
    QVERIFY(game.enabled(control::number1) && game.shown(control::number1));
    // One judged question of the seven is not enough to open the next round.
    QVERIFY(!game.enabled(control::nextRound));
    // The next question clears the previous answer.
    game.open(1);
    QVERIFY(game.text(control::answerStrip).isEmpty());
}

void GameTest::gamesEndOnceEveryLoadedQuestionIsJudged_data()
{
    // clang-format off
    QTest::addColumn<int>("questions");
    // An empty list means the next round must stay disabled for the whole game.
    QTest::addColumn<QList<int>>("roundCompleteAfter"); // judgments that enable the next round
    QTest::addColumn<int>("judgments");                 // judgments until the game is over
    // Seven less the numbers opened in the last round: with 10 questions, round 2 opens 10 - 7 = 3
    // and leaves 4.
    QTest::addColumn<int>("numbersLeft");               // number buttons still on the board

    // With nothing loaded a number can still be opened and judged, and the end is noticed only
    // after that judgment, so one button is gone and 6 remain.
    QTest::newRow("no questions: the first judgment ends it") << 0 << QList<int>{} << 1 << 6;
    // The seventh judgment completes both the round and the game; the end of the game wins, and
    // the next round is not offered.
    QTest::newRow("7: one round, no next round") << 7 << QList<int>{} << 7 << 0;
    QTest::newRow("10: round 2 ends after its third") << 10 << QList<int>{7} << 10 << 4;
    QTest::newRow("14: two full rounds") << 14 << QList<int>{7} << 14 << 0;
    QTest::newRow("15: a third round of one") << 15 << QList<int>{7, 14} << 15 << 6;
    // clang-format on
}

void GameTest::gamesEndOnceEveryLoadedQuestionIsJudged()
{
    QFETCH(int, questions);
    QFETCH(QList<int>, roundCompleteAfter);
    QFETCH(int, judgments);
    QFETCH(int, numbersLeft);

    GameDriver game(questions);
    for (int judged = 1; judged <= judgments; ++judged) {
        QVERIFY2(!game.shown(control::totals), "the totals button waits for the last judgment");
        // Judgment 8 maps to number 1 of the new round, as (8 - 1) % 7 + 1 = 1. The verdicts cycle
        // through '2', 'x' and '1' from the first judgment on, so the end of the game is shown not
        // to depend on who scored.
        game.play((judged - 1) % 7 + 1, "12x"[judged % 3]);
        const bool roundComplete = roundCompleteAfter.contains(judged);
        QCOMPARE(game.enabled(control::nextRound), roundComplete);
        if (roundComplete) {
            // The numbers are enabled again after the seventh judgment, but each is hidden, so the
            // board offers none until the next round shows them.
            QCOMPARE(visibleNumbers(game), 0);
            QVERIFY(anyNumberEnabled(game));
            game.nextRound();
            QCOMPARE(visibleNumbers(game), 7);
            QVERIFY(!game.enabled(control::nextRound));
        }
    }
    QVERIFY(game.shown(control::totals));
    QVERIFY(!game.enabled(control::nextRound));
    // Numbers left over when the game ends stay on the board but are locked, unlike those between
    // two questions.
    QVERIFY(!anyNumberEnabled(game));
    QCOMPARE(visibleNumbers(game), numbersLeft);
    QVERIFY(game.text(control::questionStrip).isEmpty() &&
            game.text(control::answerStrip).isEmpty());
    // For the row with no questions this is "1": the count follows the numbers opened, not the
    // questions loaded.
    QCOMPARE(game.text(control::questionsOpened), QString::number(judgments));
}

void GameTest::wrongAnswersCountTowardTheSeven()
{
    // Twenty questions keep the game from ending at the seventh judgment, which would leave the
    // next round disabled.
    GameDriver game(20);
    const char verdicts[] = "1x21x21"; // 3 for team 1, 2 for team 2, 2 wrong
    for (int n = 1; n <= 7; ++n) {
        // Checked before each question, the seventh included, so six judgments must not open the
        // next round.
        QVERIFY(!game.enabled(control::nextRound));
        game.play(n, verdicts[n - 1]);
    }
    QVERIFY(game.enabled(control::nextRound));
    QCOMPARE(game.text(control::team1Score), QStringLiteral("3"));
    QCOMPARE(game.text(control::team2Score), QStringLiteral("2"));
    QCOMPARE(game.text(control::wrongCount), QStringLiteral("2"));
    game.nextRound();
    // Scores carry over; the strips are cleared for the new round.
    QCOMPARE(game.text(control::roundNumber), QStringLiteral("2"));
    QCOMPARE(game.text(control::team1Score), QStringLiteral("3"));
    QVERIFY(game.text(control::questionStrip).isEmpty() &&
            game.text(control::answerStrip).isEmpty());
    game.play(1, '1');
    QCOMPARE(game.text(control::team1Score), QStringLiteral("4"));
}

void GameTest::laterRoundsOpenLaterQuestions_data()
{
    // clang-format off
    QTest::addColumn<int>("round");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("question");

    // The question is 7 * (round - 1) + number, so round 2 with "3" gives 7 + 3 = 10, and round 3
    // with "7" gives 14 + 7 = 21.
    QTest::newRow("round 2, \"1\"") << 2 << 1 << "Q8";
    QTest::newRow("round 2, \"3\"") << 2 << 3 << "Q10";
    QTest::newRow("round 3, \"1\"") << 3 << 1 << "Q15";
    QTest::newRow("round 3, \"7\"") << 3 << 7 << "Q21";
    // clang-format on
}

void GameTest::laterRoundsOpenLaterQuestions()
{
    QFETCH(int, round);
    QFETCH(int, number);
    QFETCH(QString, question);

    // Thirty questions cover Q21 and keep the game going through the two full rounds that the
    // round 3 rows play first.
    GameDriver game(30);
    for (int r = 1; r < round; ++r) {
        for (int n = 1; n <= 7; ++n)
            game.play(n, 'x');
        game.nextRound();
    }
    QCOMPARE(game.text(control::roundNumber), QString::number(round));
    game.open(number);
    QCOMPARE(game.text(control::questionStrip), question);
    // The count of opened questions runs over the whole game.
    QCOMPARE(game.text(control::questionsOpened), QString::number(7 * (round - 1) + 1));
    game.countDown();
    game.reveal();
    // The answer must come from the same place as the question, so Q21 pairs with A21. The
    // replacement works on a copy because it changes the string in place.
    QCOMPARE(game.text(control::answerStrip), QString(question).replace('Q', 'A'));
}

void GameTest::theResultLineNamesTheWinner_data()
{
    // clang-format off
    QTest::addColumn<int>("team1");
    QTest::addColumn<int>("team2");
    QTest::addColumn<int>("wrong");
    QTest::addColumn<QString>("result");

    QTest::newRow("5:3") << 5 << 3 << 2 << "Результат- 5 : 3. Победила команда №1";
    // The winner's score comes first, so 3:5 reads "5 : 3". The separator after the first word
    // also differs between the two teams, and the comparison is exact.
    QTest::newRow("3:5") << 3 << 5 << 0 << "Результат:  5 : 3. Победила команда №2";
    QTest::newRow("12:0") << 12 << 0 << 0 << "Результат- 12 : 0. Победила команда №1";
    // Equal scores make a draw even when nobody has scored.
    QTest::newRow("0:0, all wrong") << 0 << 0 << 4 << "Боевая ничья! Все молодцы!";
    QTest::newRow("4:4") << 4 << 4 << 1 << "Боевая ничья! Все молодцы!";
    // clang-format on
}

void GameTest::theResultLineNamesTheWinner()
{
    QFETCH(int, team1);
    QFETCH(int, team2);
    QFETCH(int, wrong);
    QFETCH(QString, result);

    // Loading exactly as many questions as there are verdicts makes the last verdict end the game,
    // which is what brings up the totals button.
    const int questions = team1 + team2 + wrong;
    GameDriver game(questions);
    // One character for each judgment: 5, 3 and 2 give "11111222xx".
    const QString verdicts = QString(team1, '1') + QString(team2, '2') + QString(wrong, 'x');
    for (int judged = 0; judged < questions; ++judged) {
        // The next round is pressed just before the question that needs it, so it is not pressed
        // after the final judgment. With 12 questions this happens once, at judged = 7.
        if (judged > 0 && judged % 7 == 0)
            game.nextRound();
        game.play(judged % 7 + 1, verdicts[judged].toLatin1());
    }
    QVERIFY(game.shown(control::totals));
    game.totals();
    QCOMPARE(game.text(control::questionStrip), result);
    QCOMPARE(game.text(control::answerStrip), kSlogan);
    QCOMPARE(game.text(control::greeting), QStringLiteral("ПОЗДРАВЛЯЕМ!"));
    // Showing the result hides the totals button again.
    QVERIFY(!game.shown(control::totals));
    QCOMPARE(game.text(control::wrongCount), QString::number(wrong));
}

void GameTest::roundFifteenReadsPastTheTablesAsEmpty_data()
{
    // clang-format off
    QTest::addColumn<int>("questions");
    // Fourteen full rounds use 98 questions, so 99 leaves one judgment for round 15 and 100 leaves
    // two.
    QTest::addColumn<QList<int>>("numbers"); // pressed in round 15 until the game is over
    QTest::addColumn<QStringList>("shownQuestions");

    // Number 3 in round 15 stands for question 98 + 3 = 101, which is not loaded, so the strip is
    // empty.
    QTest::newRow("99 questions") << 99 << QList<int>{3} << QStringList{""};
    // Number 7 stands for question 105 and shows nothing; number 2 stands for 100, the last one
    // loaded.
    QTest::newRow("100 questions") << 100 << QList<int>{7, 2} << QStringList{"", "Q100"};
    // clang-format on
}

void GameTest::roundFifteenReadsPastTheTablesAsEmpty()
{
    QFETCH(int, questions);
    QFETCH(QList<int>, numbers);
    QFETCH(QStringList, shownQuestions);

    GameDriver game(questions);
    for (int round = 1; round < 15; ++round) {
        for (int n = 1; n <= 7; ++n)
            game.play(n, 'x');
        QVERIFY(game.enabled(control::nextRound));
        game.nextRound();
    }
    QCOMPARE(game.text(control::roundNumber), QStringLiteral("15"));
    QCOMPARE(visibleNumbers(game), 7);
    for (int k = 0; k < numbers.size(); ++k) {
        game.open(numbers[k]);
        QCOMPARE(game.text(control::questionStrip), shownQuestions[k]);
        game.countDown();
        // An empty question runs the full course: countdown, answer button, reveal and judgment.
        QVERIFY(game.shown(control::showAnswer));
        game.reveal();
        QCOMPARE(game.text(control::answerStrip), QString(shownQuestions[k]).replace('Q', 'A'));
        game.judge('1');
    }
    // The game ends on the number of judgments, not on which questions were seen: with 99 loaded,
    // Q99 is not opened, yet the game is over.
    QVERIFY(game.shown(control::totals));
    QCOMPARE(game.text(control::questionsOpened), QString::number(questions));
}

void GameTest::exitStopsARunningCountdown()
{
    GameDriver game(3);
    game.open(1);
    // One tick leaves the countdown partway, so the timer is still running when the exit is
    // pressed.
    game.form().Timer1_Timer();
    QVERIFY(game.timerRunning());
    game.form().EXIT_Click();
    QVERIFY(!game.timerRunning());
    QVERIFY(!game.form().controls().window()->isVisible());
}

// Expands to main, which runs the test slots. The test defined below it is still included, since
// the class declares it above.
QTEST_MAIN(GameTest)
// Keys, a console and the journal click through the control layer: a hidden or disabled
// button takes no click, a delivered click runs the button's own handler, and the observers
// hear of each event after its handler has changed the board.
void GameTest::outsideClicksReachOnlyWhatTheHostCouldClick()
{
    GameDriver game(10);
    BoardControls& controls = game.form().controls();
    QStringList heard;
    QStringList captionsWhenHeard;
    // Keeps the caption as it stood at the moment of each event. Finding "Q3" there for number 3
    // proves that its handler had already run.
    controls.onHandled([&](control::Name name) {
        heard << named(name);
        captionsWhenHeard << controls.caption(control::questionStrip);
    });

    QVERIFY(!controls.click(control::showAnswer)); // hidden at start
    QVERIFY(!controls.click(control::judgeTeam1)); // disabled at start
    QVERIFY(controls.click(control::number3));
    QVERIFY(!controls.isShown(control::number3));
    QVERIFY(!controls.click(control::number3)); // gone until the next round
    QVERIFY(!controls.click(control::number4)); // locked during the countdown
    QVERIFY(controls.timerRunning());
    // The four refused clicks leave no trace; only the delivered one is reported.
    QCOMPARE(heard, named({control::number3}));
    QCOMPARE(captionsWhenHeard, QStringList{"Q3"});

    // Emits the timer's own signal instead of calling the handler, so the ticks go through the
    // control layer and the observers hear them. Six are needed: five figures and the gong.
    for (int tick = 0; tick < 6; ++tick)
        game.timer()->timeout({});
    QCOMPARE(heard.count(named(control::countdown)), 6);
    QVERIFY(controls.isShown(control::showAnswer) && controls.isEnabled(control::showAnswer));
    QVERIFY(controls.click(control::showAnswer));
    QVERIFY(controls.click(control::judgeTeam2));
    QCOMPARE(controls.caption(control::team2Score), QStringLiteral("1"));
    QCOMPARE(controls.caption(control::judgeTeam2), QStringLiteral("2 КОМАНДА"));
    // The judge's click is reported under its own name, after the score has changed.
    QCOMPARE(heard.last(), named(control::judgeTeam2));
}

#include "test_game.moc"
