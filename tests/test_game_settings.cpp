// The game's settings file beside the question file: what a careful hand writes reads back,
// and every fault of a careless or hostile one is a finding on its line, with the board's own
// value kept for what was wrong.
#include "questions/game_settings.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using game_settings::Fault;
using game_settings::Settings;

Q_DECLARE_METATYPE(game_settings::Fault)

class TestGameSettings : public QObject {
    Q_OBJECT

  private slots:
    // A file of every key: each value lands where it belongs.
    void everyKeyReads()
    {
        const game_settings::Outcome outcome = game_settings::parse("# наша игра\r\n"
                                                                    "команда 1 = Зебра\r\n"
                                                                    "  Команда 2   =   Жираф  \r\n"
                                                                    "\r\n"
                                                                    "отсчет = 15\r\n"
                                                                    "отсчёт 12 = 30\r\n"
                                                                    "баллы 7 = 2\r\n");
        for (const game_settings::Finding& finding : outcome.findings)
            QFAIL(qPrintable(finding.text));
        QCOMPARE(outcome.settings.team1, QStringLiteral("Зебра"));
        QCOMPARE(outcome.settings.team2, QStringLiteral("Жираф"));
        QCOMPARE(outcome.settings.countdownOf(1), 15);
        QCOMPARE(outcome.settings.countdownOf(12), 30);
        QCOMPARE(outcome.settings.pointsOf(7), 2);
        QCOMPARE(outcome.settings.pointsOf(8), 1);
        QVERIFY(!outcome.settings.isPlain());
    }

    // What the editor writes, the board reads back the same.
    void writtenReadsBack()
    {
        Settings settings;
        settings.team1 = QStringLiteral("Зебра «полосатая» = 1");
        settings.team2 = QStringLiteral("Ёжики");
        settings.countdown = 20;
        settings.questionCountdown = {{3, 60}, {100, 5}};
        settings.questionPoints = {{1, 9}, {14, 3}};
        const game_settings::Outcome outcome = game_settings::parse(game_settings::write(settings));
        QVERIFY(outcome.findings.empty());
        QCOMPARE(outcome.settings, settings);
    }

    // No file beside the questions is the board's own game: its captions, five seconds, one
    // point.
    void noFileIsThePlainGame()
    {
        QTemporaryDir folder;
        const game_settings::Outcome outcome = game_settings::load(folder.filePath("tur"));
        QVERIFY(!outcome.present);
        QVERIFY(outcome.settings.isPlain());
        QCOMPARE(outcome.settings.countdownOf(1), 5);
        QCOMPARE(outcome.settings.pointsOf(1), 1);
        QVERIFY(outcome.settings.team1.isEmpty());
    }

    // The file is found by the question file's name.
    void fileBesideTheQuestions()
    {
        QTemporaryDir folder;
        QFile file(folder.filePath("tur.настройки"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("отсчёт = 10\n");
        file.close();
        const game_settings::Outcome outcome = game_settings::load(folder.filePath("tur"));
        QVERIFY(outcome.present);
        QCOMPARE(outcome.settings.countdownOf(5), 10);
    }

    void faultIsFoundOnItsLine_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("line");
        QTest::addColumn<Fault>("fault");
        // What the file's other lines set is kept: the countdown of line 1 is 10.
        const QByteArray first = "отсчёт = 10\n";
        QTest::newRow("unknown key") << first + "таймер = 15\n" << 2 << Fault::UnknownKey;
        QTest::newRow("no equals") << first + "команда 1 Зебра\n" << 2 << Fault::NoEquals;
        QTest::newRow("words for a number") << first + "баллы 3 = два\n" << 2 << Fault::NotANumber;
        QTest::newRow("fraction") << first + "баллы 3 = 1.5\n" << 2 << Fault::NotANumber;
        QTest::newRow("huge number") << first + "баллы 3 = 99999999999999999999\n"
                                     << 2 << Fault::NotANumber;
        QTest::newRow("points 10") << first + "баллы 3 = 10\n" << 2 << Fault::OutOfRange;
        QTest::newRow("points 0") << first + "баллы 3 = 0\n" << 2 << Fault::OutOfRange;
        QTest::newRow("negative points") << first + "баллы 3 = -2\n" << 2 << Fault::OutOfRange;
        QTest::newRow("countdown 4") << "\n\nотсчёт 2 = 4\n" + first << 3 << Fault::OutOfRange;
        QTest::newRow("countdown 61") << first + "отсчёт 2 = 61\n" << 2 << Fault::OutOfRange;
        QTest::newRow("question 0") << first + "баллы 0 = 2\n" << 2 << Fault::BadQuestion;
        QTest::newRow("question 101") << first + "баллы 101 = 2\n" << 2 << Fault::BadQuestion;
        QTest::newRow("points for no question") << first + "баллы = 2\n" << 2 << Fault::BadQuestion;
        QTest::newRow("team 3") << first + "команда 3 = Зебра\n" << 2 << Fault::BadQuestion;
        QTest::newRow("empty name") << first + "команда 1 =   \n" << 2 << Fault::EmptyName;
        QTest::newRow("control in name") << first + "команда 1 = Зе\x1b[31mбра\n"
                                         << 2 << Fault::NameControl;
        QTest::newRow("right-to-left mark in name") << first + "команда 1 = Зе\xE2\x80\xAE"
                                                               "бра\n"
                                                    << 2 << Fault::NameControl;
        QTest::newRow("name of 61 letters")
            << first + "команда 2 = " + QString(61, QChar(u'Я')).toUtf8() + "\n"
            << 2 << Fault::NameTooLong;
        QTest::newRow("windows-1251 line")
            << first + "\xEA\xEE\xEC\xE0\xED\xE4\xE0 1 = \xC7\xE5\xE1\xF0\xE0\n"
            << 2 << Fault::NotUtf8;
        QTest::newRow("repeated key") << first + "отсчёт = 30\n" << 2 << Fault::Repeated;
    }

    void faultIsFoundOnItsLine()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, line);
        QFETCH(Fault, fault);
        const game_settings::Outcome outcome = game_settings::parse(file);
        QCOMPARE(outcome.findings.size(), std::size_t(1));
        QCOMPARE(outcome.findings.front().line, line);
        QCOMPARE(outcome.findings.front().fault, fault);
        QVERIFY(!outcome.findings.front().text.isEmpty());
        // The faulty line changes nothing; the good one stands.
        Settings expected;
        expected.countdown = 10;
        QCOMPARE(outcome.settings, expected);
    }

    // A file far larger than any settings file is not read at all: one finding for the file.
    void oversizedFileIsNotRead()
    {
        QByteArray file = "команда 1 = Зебра\n";
        file += QByteArray(70 * 1024, '#');
        const game_settings::Outcome outcome = game_settings::parse(file);
        QCOMPARE(outcome.findings.size(), std::size_t(1));
        QCOMPARE(outcome.findings.front().line, 0);
        QCOMPARE(outcome.findings.front().fault, Fault::TooLarge);
        QVERIFY(outcome.settings.isPlain());
    }

    // A name of 60 letters is the longest taken.
    void longestNameIsTaken()
    {
        const QString name(60, QChar(u'Ж'));
        const game_settings::Outcome outcome =
            game_settings::parse("команда 1 = " + name.toUtf8() + "\n");
        QVERIFY(outcome.findings.empty());
        QCOMPARE(outcome.settings.team1, name);
    }
};

QTEST_GUILESS_MAIN(TestGameSettings)
#include "test_game_settings.moc"
