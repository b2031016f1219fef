// The game journal on disk: the lines as written and read back, a write cut off at any
// byte, files that are damaged, foreign or from a newer program, and where the folder of
// journals is. The writer and the folder's pruning: test_journal_writer.cpp.
#include "journal/journal.h"
#include "journal/journal_folder.h"

#include "kept_journals.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace journal;

// Builds journals as byte strings with the program's own line makers (openingLines, stepLine,
// undoLine, redoLine, resultLine), hands them to read(), and checks the Contents that come back:
// the fault, the game, the steps still standing, the result and how many bytes were whole. Small
// helpers make a good journal, and the cases bend it by one line or one tail, so that a failure
// points at a single rule. Journals kept from the program's writer are compared as well, which
// pins the format itself and not just the agreement of writer and reader. Two more cases cover the
// folder's path and the digest of the question file. The metatype lets a Settings travel through a
// test's data column.
Q_DECLARE_METATYPE(game_settings::Settings)

namespace {

// The 125 ms matter: a writer that dropped the fraction of a second would fail the comparison of
// start times.
const QDateTime kStarted = QDateTime::fromString("2026-12-19T18:30:00.125Z", Qt::ISODateWithMs);
// Cyrillic letters and a space, so each journal built here also tries how the path is encoded.
const QString kPath = QStringLiteral("/home/host/викторина 1/tur");
// Shaped like a SHA-256 in hex, 64 lowercase digits; no file with this digest is needed, as
// reading a journal here opens no question file.
const QByteArray kDigest(64, 'c');

QByteArray opening() { return openingLines({kStarted, {kPath, kDigest}}); }

// A game of the host's own: names, countdowns, points.
game_settings::Settings hostsSettings()
{
    // These values are also what the kept record_settings spells, so changing one breaks the byte
    // for byte comparison until that record is made again.
    game_settings::Settings settings;
    settings.team1 = QStringLiteral("Зебра");
    settings.team2 = QStringLiteral("Жираф");
    settings.countdown = 15;
    settings.questionCountdown = {{12, 30}};
    settings.questionPoints = {{7, 2}};
    return settings;
}

// The settings line with `text` for the settings file's.
QByteArray settingsLine(const QByteArray& text)
{
    // Built by hand because openingLines takes a Settings, not a text, and so gives no way to
    // write a misspelled one. The percent encoding keeps the text's line breaks from ending the
    // record early.
    const QByteArray body = "settings " + text.toPercentEncoding();
    // The checksum covers the body without the space before it or the line break after it. It has
    // to be right, or the reader would report a damaged record and never get to the settings.
    const quint16 crc = qChecksum(body, Qt::ChecksumIso3309);
    // number() drops leading zeros, so a checksum of 0x2f would come out as "2f"; the padding
    // makes it "002f", four digits as the format has it.
    return QByteArray::number(crc, 16).rightJustified(4, '0') + ' ' + body + '\n';
}

// Two questions judged, the first one taken back and put back, a third question open.
const QList<QByteArray> kSteps = {"Command3", "Timer1", "Vyvod",     "Command7", "Command1",
                                  "Timer1",   "Vyvod",  "Command12", "Command2"};

QByteArray played()
{
    QByteArray bytes = opening();
    for (const QByteArray& step : kSteps)
        bytes += stepLine(step);
    return bytes;
}

QByteArray finished(int team1, int team2, int wrong)
{
    QByteArray bytes = opening();
    for (const char* step : {"Command1", "Timer1", "Vyvod", "Command7", "Command10"})
        bytes += stepLine(step);
    return bytes + resultLine({team1, team2, wrong, kStarted.addSecs(60), "Результат- 1 : 0"});
}

// The line `number` (from 1) replaced by `line`.
QByteArray withLine(QByteArray bytes, int number, const QByteArray& line)
{
    // The split takes the line breaks away and the join puts them back, so `line` must come
    // without its own; callers cut it off with chopped(1). The empty piece after the last break
    // keeps the journal's final line break. `number` must be a line that exists, as nothing checks
    // it.
    QList<QByteArray> lines = bytes.split('\n');
    lines[number - 1] = line;
    return lines.join('\n');
}

// Turns the steps into a QStringList so that they compare with a plain list of names. It holds
// what stands after undo and redo are applied, not each step line in the file.
QStringList stepsOf(const Contents& contents)
{
    QStringList steps;
    for (const QByteArray& step : contents.timeline.steps())
        steps << QString::fromLatin1(step);
    return steps;
}

} // namespace

// Qt Test runs the private slots in the order declared. A slot ending in _data fills the table for
// the slot of the same name without the ending, so the two must be renamed together.
class JournalTest : public QObject {
    Q_OBJECT
  private slots:
    void aJournalReadsBackAsWritten();
    void undoAndRedoReadBackInOrder();
    void aWriteCutOffAtAnyByteReadsToTheLastWholeEvent();
    void badJournalsAreRefusedWithTheirFault_data();
    void badJournalsAreRefusedWithTheirFault();
    void aDamagedLastLineIsDropped_data();
    void aDamagedLastLineIsDropped();
    void theResultReadsOnlyWhileTheGameEndsInIt();
    void theFolderFollowsTheXdgStateHome();
    void theDigestMadeAsideIsTheFilesDigest();
    void todaysRecordsAreWrittenByteForByte_data();
    void todaysRecordsAreWrittenByteForByte();
    void todaysJournalsReadAsTheyWere();
    void theSettingsTheGameBeganWithReadBack_data();
    void theSettingsTheGameBeganWithReadBack();
};

void JournalTest::aJournalReadsBackAsWritten()
{
    const QByteArray bytes = played();
    const Contents contents = read(bytes);
    QCOMPARE(contents.fault, QString());
    QCOMPARE(contents.game.started, kStarted);
    QCOMPARE(contents.game.questions.path, kPath);
    QCOMPARE(contents.game.questions.sha256, kDigest);
    QCOMPARE(stepsOf(contents).size(), kSteps.size());
    QCOMPARE(contents.timeline.steps().back(), QByteArray("Command2"));
    // JournalWriter is given this count when it carries a journal on, as test_journal_writer.cpp
    // shows, so it must reach the very end of an undamaged file.
    QCOMPARE(contents.wholeBytes, bytes.size());
    QVERIFY(!contents.droppedTail);
    QVERIFY(!contents.result);
    // The path and texts are kept whole, spaces and line breaks included.
    const QString odd = QStringLiteral("/tmp/a b\nc%20/tur");
    // The line break would split the record if written raw, and the literal %20 would come back as
    // a space if the percent sign itself were not encoded.
    QCOMPARE(read(openingLines({kStarted, {odd, kDigest}})).game.questions.path, odd);
}

void JournalTest::undoAndRedoReadBackInOrder()
{
    QByteArray bytes = opening();
    for (const char* step : {"Command1", "Timer1", "Vyvod", "Command8", "Command2"})
        bytes += stepLine(step);
    bytes += undoLine();
    // One undo takes back the judgement Command8 together with Command2 after it, leaving three of
    // the five steps; the redo below brings both back.
    QCOMPARE(stepsOf(read(bytes)), (QStringList{"Command1", "Timer1", "Vyvod"}));
    QVERIFY(read(bytes).timeline.canRedo());
    bytes += redoLine();
    QCOMPARE(stepsOf(read(bytes)).size(), 5);
    // The second undo leaves three steps again and Command12 takes the place of Command8, which
    // makes four.
    bytes += undoLine() + stepLine("Command12");
    const Contents contents = read(bytes);
    QCOMPARE(stepsOf(contents), (QStringList{"Command1", "Timer1", "Vyvod", "Command12"}));
    QVERIFY(!contents.timeline.canRedo()); // the host judged anew: nothing to put back
}

void JournalTest::aWriteCutOffAtAnyByteReadsToTheLastWholeEvent()
{
    const QByteArray bytes = played();
    const qsizetype openingSize = opening().size();
    // The bound is inclusive, so the last round reads the uncut journal; cut 0 is an empty file.
    for (qsizetype cut = 0; cut <= bytes.size(); ++cut) {
        const QByteArray head = bytes.left(cut);
        const Contents contents = read(head);
        const QByteArray where = "cut at byte " + QByteArray::number(cut);
        // Until the game line has its line break there is no game to speak of, even when the
        // version line is whole. A cut at exactly openingSize is already a good journal with no
        // steps.
        if (cut < openingSize) {
            QVERIFY2(contents.fault.startsWith(QStringLiteral("журнал пуст")), where);
            continue;
        }
        QVERIFY2(contents.fault.isEmpty(), where + ": " + contents.fault.toUtf8());
        const qsizetype whole = head.lastIndexOf('\n') + 1;
        QCOMPARE(contents.wholeBytes, whole);
        QCOMPARE(contents.droppedTail, whole != cut);
        const int lines = int(head.left(whole).count('\n'));
        QCOMPARE(int(contents.timeline.steps().size()), lines - 2);
    }
}

void JournalTest::badJournalsAreRefusedWithTheirFault_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("fault");
    // Damage is put into the middle of this journal on purpose: the same damage on the last line
    // would be dropped as a torn write, not refused.
    const QByteArray good = played();
    const QString notOurs = QStringLiteral("это не журнал игры ТРИВИАДА");

    // clang-format off
    QTest::newRow("empty file") << QByteArray() << "журнал пуст";
    QTest::newRow("only the first line") << QByteArray("triviada-journal 1\n") << "журнал пуст";
    QTest::newRow("a question file") << QByteArray("Вопрос\r\nОтвет\r\n") << notOurs;
    // The length is given because the bytes hold zeros, at which a plain C string would end. The
    // literal is split after \x7f because the E would otherwise be read as another hex digit.
    QTest::newRow("binary") << QByteArray("\x7f" "ELF\x02\x01\x01\0\0\0", 10) << notOurs;
    QTest::newRow("no version") << withLine(good, 1, "triviada-journal") << notOurs;
    QTest::newRow("version 0") << withLine(good, 1, "triviada-journal 0") << notOurs;
    QTest::newRow("version with a sign") << withLine(good, 1, "triviada-journal +1") << notOurs;
    QTest::newRow("newer version") << withLine(good, 1, "triviada-journal 2")
                                   << "более новой версией программы (версия журнала 2";
    QTest::newRow("damaged line in the middle") << withLine(good, 4, "0000 do Command7")
                                                << "строка 4: запись повреждена";
    QTest::newRow("a line cut short in the middle") << withLine(good, 5, "12")
                                                    << "строка 5: запись повреждена";
    // stepLine gives even a made-up name a right checksum, so this row and the two below are
    // refused for what they say, not as damaged.
    QTest::newRow("unknown control") << withLine(good, 3, stepLine("Command99").chopped(1))
                                     << "строка 3: неизвестная запись";
    QTest::newRow("the exit command") << withLine(good, 3, stepLine("EXIT").chopped(1))
                                      << "строка 3: неизвестная запись";
    QTest::newRow("two spaces") << withLine(good, 3, stepLine(" Command1").chopped(1))
                                << "строка 3: неизвестная запись";
    QTest::newRow("no game line") << withLine(good, 2, stepLine("Command1").chopped(1))
                                  << "строка 2: нет записи о начале игры";
    QTest::newRow("game line with a bad digest")
        << opening().replace(kDigest, QByteArray(64, 'C')) + stepLine("Command1")
        << "строка 2: запись повреждена";
    QTest::newRow("undo with nothing to undo") << opening() + stepLine("Command1") + undoLine()
                                                   + stepLine("Command2")
                                               << "строка 4: отмена, когда отменять нечего";
    QTest::newRow("redo with nothing to redo") << opening() + redoLine() + stepLine("Command2")
                                               << "строка 3: возврат, когда возвращать нечего";
    // The result is the last line here and is still refused: a line with a good checksum that
    // contradicts the game is a fault, not a torn tail.
    QTest::newRow("result that does not add up") << finished(2, 0, 0)
                                                 << "строка 8: итог не сходится с ходом игры";
    QTest::newRow("settings spelled otherwise")
        << opening() + settingsLine("команда 1=Зебра\n") + stepLine("Command1")
        << "строка 3: настройки игры записаны не так";
    QTest::newRow("settings with a fault")
        << opening() + settingsLine("# Настройки игры ТРИВИАДА\nбаллы 7 = 99\n")
               + stepLine("Command1")
        << "строка 3: настройки игры записаны не так";
    QTest::newRow("settings after the first event")
        << opening() + stepLine("Command1") + settingsLine("# Настройки игры ТРИВИАДА\n")
               + stepLine("Timer1")
        << "строка 4: неизвестная запись";
    QTest::newRow("result before the totals")
        << opening() + stepLine("Command1") + resultLine({0, 0, 0, kStarted, ""})
        << "строка 4: итог не сходится с ходом игры";
    // clang-format on
}

void JournalTest::badJournalsAreRefusedWithTheirFault()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, fault);
    const Contents contents = read(bytes);
    // The rows give only a telling part of the message, so it is searched for and not compared
    // whole. A row with an empty `fault` would match anything.
    QVERIFY2(contents.fault.contains(fault), qPrintable(contents.fault));
}

void JournalTest::aDamagedLastLineIsDropped_data()
{
    QTest::addColumn<QByteArray>("tail");
    // No line break at its end, as a write that stopped halfway leaves it; the next row has its
    // line break and fails by the checksum alone.
    QTest::newRow("cut in the middle") << stepLine("Command7").left(7);
    QTest::newRow("whole but its checksum fails") << QByteArray("0000 do Command7\n");
    QTest::newRow("zeros after a power cut") << QByteArray(512, '\0');
    QTest::newRow("zeros ending in a line break") << QByteArray(31, '\0') + '\n';
}

void JournalTest::aDamagedLastLineIsDropped()
{
    QFETCH(QByteArray, tail);
    const Contents contents = read(played() + tail);
    QCOMPARE(contents.fault, QString());
    QVERIFY(contents.droppedTail);
    // The count stops before the tail, so a writer that carries on from it does not keep the
    // damaged bytes.
    QCOMPARE(contents.wholeBytes, played().size());
    QCOMPARE(stepsOf(contents).size(), kSteps.size());
}

void JournalTest::theResultReadsOnlyWhileTheGameEndsInIt()
{
    const Contents done = read(finished(1, 0, 0));
    QCOMPARE(done.fault, QString());
    QVERIFY(done.timeline.finished());
    QVERIFY(done.result);
    QCOMPARE(done.result->score.team1, 1);
    QCOMPARE(done.result->line, QStringLiteral("Результат- 1 : 0"));
    QCOMPARE(done.result->finished, kStarted.addSecs(60));

    // The result line is still in the file, but the undo after it takes the game back from its
    // end, so the result no longer counts. The redo below makes it count again without a second
    // result line.
    const Contents undone = read(finished(1, 0, 0) + undoLine());
    QCOMPARE(undone.fault, QString());
    QVERIFY(!undone.timeline.finished());
    QVERIFY(!undone.result);
    QVERIFY(read(finished(1, 0, 0) + undoLine() + redoLine()).result);
}

void JournalTest::theFolderFollowsTheXdgStateHome()
{
    qputenv("XDG_STATE_HOME", "/srv/state");
    QCOMPARE(JournalFolder::standard().path(), QStringLiteral("/srv/state/triviada"));
    // The XDG base directory rules have a relative path ignored, so the folder falls back to the
    // one under the home directory, just as when the variable is unset.
    qputenv("XDG_STATE_HOME", "relative/state");
    QCOMPARE(JournalFolder::standard().path(), QDir::homePath() + "/.local/state/triviada");
    qunsetenv("XDG_STATE_HOME");
    QCOMPARE(JournalFolder::standard().path(), QDir::homePath() + "/.local/state/triviada");
}

// The digest of a new game is made beside the board; the journal gets the same digest as one
// made at once, of the file's bytes (the SHA-256 of "abc" as the standard gives it).
void JournalTest::theDigestMadeAsideIsTheFilesDigest()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("tur");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write("abc") == 3);
    // Closed before the digest is asked for, so that the three bytes have left QFile's buffer and
    // are in the file.
    file.close();
    QuestionFile later = questionFileLater(path);
    QVERIFY(later.sha256ToCome);
    // settleDigest moves the digest from sha256ToCome into sha256 and clears the former, so sha256
    // is to be read only after it.
    settleDigest(later);
    QVERIFY(!later.sha256ToCome);
    QCOMPARE(later.sha256,
             QByteArray("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
    QCOMPARE(later.sha256, questionFile(path).sha256);
    QuestionFile missing = questionFileLater(dir.filePath("none"));
    // A file that cannot be read ends in an empty digest, not in an error or a wait without end.
    settleDigest(missing);
    QVERIFY(missing.sha256.isEmpty());
}

// Every kind of record as today's writer spells it, against the bytes kept from it.
void JournalTest::todaysRecordsAreWrittenByteForByte_data()
{
    QTest::addColumn<QByteArray>("kept");
    QTest::addColumn<QByteArray>("written");
    const QDateTime started = QDateTime::fromString("2026-12-19T18:30:00.125Z", Qt::ISODateWithMs);
    // Written out here and not taken from kDigest, as it must be the one in the kept records.
    const QByteArray digest = "9f2c6a1e0b7d4c3a8e5f6071829304a5b6c7d8e9f00112233445566778899aab";
    const QString path = QStringLiteral("/home/host/викторина 1/tur");
    const Result result{
        {3, 2, 1}, started.addSecs(1800), QStringLiteral("Победила команда №1 со счетом 3 : 2")};
    QTest::newRow("game") << keptJournal("record_game") << openingLines({started, {path, digest}});
    QTest::newRow("do") << keptJournal("record_do") << stepLine("Command7");
    QTest::newRow("undo") << keptJournal("record_undo") << undoLine();
    QTest::newRow("redo") << keptJournal("record_redo") << redoLine();
    QTest::newRow("result") << keptJournal("record_result") << resultLine(result);
    // openingLines writes the settings line straight after the game line, so the expected bytes
    // are two kept records joined in that order.
    QTest::newRow("settings") << keptJournal("record_game") + keptJournal("record_settings")
                              << openingLines({started, {path, digest}, hostsSettings()});
}

void JournalTest::todaysRecordsAreWrittenByteForByte()
{
    QFETCH(QByteArray, kept);
    QFETCH(QByteArray, written);
    // An empty kept record would match an equally empty written one, and the comparison below
    // would then prove nothing.
    QVERIFY(!kept.isEmpty());
    QCOMPARE(written, kept);
}

// Journals written by today's program read as they did then.
void JournalTest::todaysJournalsReadAsTheyWere()
{
    const Contents opening = read(keptJournal("record_game"));
    QCOMPARE(opening.fault, QString());
    QCOMPARE(opening.game.started,
             QDateTime::fromString("2026-12-19T18:30:00.125Z", Qt::ISODateWithMs));
    QCOMPARE(opening.game.questions.path, QStringLiteral("/home/host/викторина 1/tur"));
    QCOMPARE(opening.game.questions.sha256,
             QByteArray("9f2c6a1e0b7d4c3a8e5f6071829304a5b6c7d8e9f00112233445566778899aab"));

    const Contents records = read(keptJournal("record_game") + keptJournal("record_do") +
                                  keptJournal("record_undo") + keptJournal("record_redo"));
    QCOMPARE(records.fault, QString());
    // The undo takes Command7 away and the redo puts it back, so three records leave one step.
    QCOMPARE(stepsOf(records), QStringList{"Command7"});

    // Three questions judged, the third taken back, put back, taken back and judged anew; the
    // fourth open.
    const QByteArray cutOff = keptJournal("cut_off_game");
    const Contents cut = read(cutOff);
    QCOMPARE(cut.fault, QString());
    QCOMPARE(cut.game.questions.path, QStringLiteral("/quiz/tur"));
    QCOMPARE(stepsOf(cut),
             (QStringList{"Command1", "Timer1", "Vyvod", "Command7", "Command2", "Timer1", "Vyvod",
                          "Command8", "Command3", "Timer1", "Vyvod", "Command7", "Command4"}));
    QCOMPARE(cut.wholeBytes, cutOff.size());
    QVERIFY(!cut.droppedTail);
    QVERIFY(!cut.result);

    // Ten questions in two rounds, to the results.
    const Contents finished = read(keptJournal("finished_game"));
    QCOMPARE(finished.fault, QString());
    QCOMPARE(finished.timeline.steps().size(), 42);
    QVERIFY(finished.timeline.finished());
    QVERIFY(finished.result);
    // 6, 3 and 1 add up to the ten questions: each went to one team or counts as wrong.
    QCOMPARE(finished.result->score.team1, 6);
    QCOMPARE(finished.result->score.team2, 3);
    QCOMPARE(finished.result->score.wrong, 1);
    QCOMPARE(finished.result->finished,
             QDateTime::fromString("2026-12-19T13:18:16.636Z", Qt::ISODateWithMs));
    QCOMPARE(finished.result->line, QStringLiteral("Результат- 6 : 3. Победила команда №1"));
}

void JournalTest::theSettingsTheGameBeganWithReadBack_data()
{
    QTest::addColumn<bool>("kept");
    QTest::addColumn<game_settings::Settings>("settings");
    QTest::newRow("the host's") << true << hostsSettings();
    // Default settings that were written must come back as settings present, not as none; this row
    // tells the two apart.
    QTest::newRow("the board's own") << true << game_settings::Settings();
    QTest::newRow("a journal from before settings") << false << game_settings::Settings();
}

// The settings come back as written, the board's own game too; a journal written before the
// settings were kept has none, and reads as it did.
void JournalTest::theSettingsTheGameBeganWithReadBack()
{
    QFETCH(bool, kept);
    QFETCH(game_settings::Settings, settings);
    // Game.settings starts out empty, and openingLines then writes no settings line, which is how
    // the third row gets its older journal.
    Game game{kStarted, {kPath, kDigest}};
    if (kept)
        game.settings = settings;
    QByteArray bytes = openingLines(game);
    for (const QByteArray& step : kSteps)
        bytes += stepLine(step);
    const Contents contents = read(bytes);
    QCOMPARE(contents.fault, QString());
    QCOMPARE(contents.game.settings.has_value(), kept);
    if (kept)
        QCOMPARE(*contents.game.settings, settings);
    // The settings line must not count as a step or push one out, so the steps equal those of the
    // journal without it.
    QCOMPARE(stepsOf(contents), stepsOf(read(played())));
    QCOMPARE(contents.wholeBytes, bytes.size());
}

// Gives the test a main with a QCoreApplication and no GUI, so it runs without a display.
QTEST_GUILESS_MAIN(JournalTest)
#include "test_journal.moc"
