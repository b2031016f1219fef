// The teams' names the host gave: on the judge buttons, fitted to them at the designed size
// and full screen, and in the winner's line; a game with none shows the board's own captions.
#include "game_driver.h"

#include "board/board_window.h"
#include "board/fitting_button.h"
#include "questions/module1.h"

#include <QMenuBar>
#include <QtTest>

namespace {

// 30 letters, the longest a class or a team is likely to call itself.
const QString kLongName = QStringLiteral("Юные инспекторы движения школы");

} // namespace

class TeamNamesTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { prepareApplication(); }
    void cleanup() { Модуль1::settings = {}; }

    void namesAreFittedOnTheJudgeButtons_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("fullScreen");
        QTest::addColumn<int>("leastLines");
        // No names: the board's own captions, drawn as any button draws its caption.
        QTest::newRow("no names, designed size") << QString() << false << 1;
        QTest::newRow("no names, full screen") << QString() << true << 1;
        QTest::newRow("short, designed size") << QStringLiteral("Зебра") << false << 1;
        QTest::newRow("short, full screen") << QStringLiteral("Зебра") << true << 1;
        QTest::newRow("30 letters, designed size") << kLongName << false << 2;
        QTest::newRow("30 letters, full screen") << kLongName << true << 2;
    }

    // A name wider than its button wraps and shrinks, whole: never cut. Full screen is the
    // board at 1920x1080, as a projector shows it.
    void namesAreFittedOnTheJudgeButtons()
    {
        QFETCH(QString, name);
        QFETCH(bool, fullScreen);
        QFETCH(int, leastLines);
        Модуль1::settings.team1 = name;
        Модуль1::settings.team2 = name;
        GameDriver game(9);
        BoardWindow* window = game.form().controls().window();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const int designedWidth = game.button(control::judgeTeam1)->width();
        // The board as a 1920x1080 projector shows it, its buttons scaled up.
        if (fullScreen) {
            window->resize(1920, 1080 + window->menuBar()->height());
            QVERIFY(QTest::qWaitFor(
                [&] { return game.button(control::judgeTeam1)->width() > designedWidth * 3 / 2; }));
        }
        for (control::Name judge : {control::judgeTeam1, control::judgeTeam2}) {
            auto* button = qobject_cast<FittingButton*>(game.button(judge));
            QVERIFY(button);
            QCOMPARE(button->text(), name.isEmpty() ? judge == control::judgeTeam1
                                                          ? QStringLiteral("1 КОМАНДА")
                                                          : QStringLiteral("2 КОМАНДА")
                                                    : name);
            button->repaint();
            QVERIFY(button->fittedPixelSize() > 0);
            if (leastLines == 1) { // on one line, at the button's own font
                QCOMPARE(button->fittedLines(), 1);
                QCOMPARE(button->fittedPixelSize(), QFontInfo(button->font()).pixelSize());
            }
            QVERIFY(!button->fittedElided());
            QVERIFY2(button->fittedLines() >= leastLines,
                     qPrintable(QString::number(button->fittedLines())));
        }
    }

    void winnerIsNamed_data()
    {
        QTest::addColumn<QString>("team1");
        QTest::addColumn<QString>("team2");
        QTest::addColumn<QByteArray>("verdicts");
        QTest::addColumn<QString>("result");
        QTest::newRow("no names, team 1")
            << QString() << QString() << QByteArray("1121x")
            << QStringLiteral("Результат- 3 : 1. Победила команда №1");
        QTest::newRow("named team 1 wins")
            << QStringLiteral("Зебра") << QStringLiteral("Жираф") << QByteArray("1121x")
            << QStringLiteral("Результат- 3 : 1. Победила команда «Зебра»");
        QTest::newRow("named team 2 wins")
            << QStringLiteral("Зебра") << kLongName << QByteArray("2221x")
            << QStringLiteral("Результат:  3 : 1. Победила команда «%1»").arg(kLongName);
        QTest::newRow("a draw names no one")
            << QStringLiteral("Зебра") << QStringLiteral("Жираф") << QByteArray("12xxx")
            << QStringLiteral("Боевая ничья! Все молодцы!");
    }

    // The result line of a five-question game, each question worth a point.
    void winnerIsNamed()
    {
        QFETCH(QString, team1);
        QFETCH(QString, team2);
        QFETCH(QByteArray, verdicts);
        QFETCH(QString, result);
        Модуль1::settings.team1 = team1;
        Модуль1::settings.team2 = team2;
        GameDriver game(5);
        for (int n = 0; n < verdicts.size(); ++n)
            game.play(n + 1, verdicts[n]);
        game.totals();
        QCOMPARE(game.text(control::questionStrip), result);
    }

    // Points per question are added by the team's judgment; a wrong answer counts one; the
    // round still ends after seven judgments, and the longer countdown counts from its length.
    void pointsAndCountdownFollowTheSettings()
    {
        Модуль1::settings.questionPoints = {{1, 3}, {2, 9}, {7, 2}};
        Модуль1::settings.countdown = 15;
        Модуль1::settings.questionCountdown = {{2, 5}};
        GameDriver game(10);
        game.open(1);
        game.tick();
        QCOMPARE(game.text(control::countdownFigure), QStringLiteral("14"));
        QStringList figures{QStringLiteral("14")};
        while (game.timerRunning()) {
            game.tick();
            figures << game.text(control::countdownFigure);
        }
        QCOMPARE(figures.size(), 16); // 14 to 0, then the gong with the figure gone
        QCOMPARE(figures.last(), QString());
        QCOMPARE(game.played().count(QStringLiteral("tik")), 15);
        QCOMPARE(game.played().last(), QStringLiteral("gong"));
        game.reveal();
        game.judge('1');
        QCOMPARE(game.text(control::team1Score), QStringLiteral("3"));
        game.open(2);
        for (int tick = 0; tick < 5; ++tick)
            game.tick();
        QCOMPARE(game.text(control::countdownFigure), QStringLiteral("0"));
        game.tick();
        QVERIFY(!game.timerRunning());
        game.reveal();
        game.judge('2');
        QCOMPARE(game.text(control::team2Score), QStringLiteral("9"));
        for (int n = 3; n <= 6; ++n)
            game.play(n, 'x');
        QCOMPARE(game.text(control::wrongCount), QStringLiteral("4"));
        QVERIFY(!game.enabled(control::nextRound));
        game.play(7, '1');
        QCOMPARE(game.text(control::team1Score), QStringLiteral("5"));
        QVERIFY(game.enabled(control::nextRound));
    }
};

QTEST_MAIN(TeamNamesTest)
#include "test_team_names.moc"
