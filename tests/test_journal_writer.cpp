// The journal's writer on threads of its own: the lines in order, on a disk that stalls or
// fails (the test runs with the disk fault shim preloaded, faults/disk_faults.cpp); one board
// holding its game; the folder pruned by what the journals say, never taking a game that is
// unfinished or held.
#include "disk_fault.h"

#include "journal/journal.h"
#include "journal/journal_folder.h"
#include "journal/journal_lock.h"
#include "journal/journal_stop.h"
#include "journal/journal_writer.h"
#include "journal/resume.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace journal;
using namespace std::chrono_literals;

namespace {

const QDateTime kStarted = QDateTime::fromString("2026-12-19T18:30:00.125Z", Qt::ISODateWithMs);
const QByteArray kDigest(64, 'c');

QByteArray opening(const QDateTime& started = kStarted)
{
    return openingLines({started, {QStringLiteral("/quiz/tur"), kDigest}});
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray lines(int count)
{
    QByteArray bytes;
    for (int n = 0; n < count; ++n)
        bytes += stepLine(n % 2 ? "Timer1" : "Command1");
    return bytes;
}

struct Told {
    QMutex mutex;
    QStringList reasons;
    JournalWriter::Warn warn()
    {
        return [this](const QString& reason) {
            const QMutexLocker lock(&mutex);
            reasons << reason;
        };
    }
    QStringList all()
    {
        const QMutexLocker lock(&mutex);
        return reasons;
    }
};

// A journal in `folder` named for `named` and started at `started`, to its results or not.
QString makeJournal(const JournalFolder& folder, const QDateTime& named, const QDateTime& started,
                    bool finished, int process = 1)
{
    QByteArray bytes = opening(started);
    for (const char* step : {"Command1", "Timer1", "Vyvod", "Command7"})
        bytes += stepLine(step);
    if (finished)
        bytes += stepLine("Command10") + resultLine({1, 0, 0, started.addSecs(60), "Итог"});
    const QString path = folder.newJournal(named, process);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot make %s", qPrintable(path));
    return path;
}

} // namespace

class JournalWriterTest : public QObject {
    Q_OBJECT
  private slots:
    void theShimIsLoaded();
    void linesReachTheFileInOrder();
    void theWriterCarriesOnAfterTheLastWholeLine();
    void aStalledSyncHoldsBackNoLine();
    void theEndWaitsNoLongerThanItsLimitForAStalledDisk();
    void aFailingDiskIsToldOnceAndMarksTheJournal_data();
    void aFailingDiskIsToldOnceAndMarksTheJournal();
    void anInterruptedWriteOrSyncIsMadeAgain_data();
    void anInterruptedWriteOrSyncIsMadeAgain();
    void aFolderThatCannotBeMadeIsToldOnce();
    void aHeldJournalIsRefusedNamingItsProcess();
    void pruningKeepsTheNewestFinishedGamesByTheirJournals_data();
    void pruningKeepsTheNewestFinishedGamesByTheirJournals();
    void theGameToResumeIsTheNewestByItsJournal();
};

// Without the shim the stall and failure cases below would pass or fail for no reason.
void JournalWriterTest::theShimIsLoaded()
{
    QVERIFY2(diskFaultsWork(), "run with the disk fault shim preloaded");
}

void JournalWriterTest::linesReachTheFileInOrder()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("state/triviada/game.journal");
    Told told;
    std::atomic<int> made{0};
    JournalWriter writer(path, opening(), told.warn(), [&] { ++made; });
    QVERIFY(!QFile::exists(path) || fileBytes(path).startsWith(opening()));
    for (int n = 0; n < 300; ++n)
        writer.append(stepLine(n % 2 ? "Timer1" : "Command1"));
    QVERIFY(writer.settle(10s));
    QCOMPARE(fileBytes(path), opening() + lines(300));
    QCOMPARE(made.load(), 1);
    QVERIFY(isHeld(path)); // for the writer's life
    QVERIFY(told.all().isEmpty());
}

void JournalWriterTest::theWriterCarriesOnAfterTheLastWholeLine()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("game.journal");
    const QByteArray torn = opening() + lines(5) + stepLine("Vyvod").left(5);
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(torn);
    }
    const Contents before = read(torn);
    auto held = holdJournal(path);
    QVERIFY(std::holds_alternative<HeldJournal>(held));
    Told told;
    {
        JournalWriter writer(path, std::move(std::get<HeldJournal>(held)), before.wholeBytes,
                             told.warn());
        writer.append(stepLine("Timer1"));
        QVERIFY(writer.settle(10s));
    }
    const Contents after = read(fileBytes(path));
    QCOMPARE(after.fault, QString());
    QVERIFY(!after.droppedTail);
    QCOMPARE(after.timeline.steps().size(), std::size_t(6));
    QVERIFY(!isHeld(path)); // let go with the writer
}

// The lines are in the file while the sync still hangs: a program that ends then keeps them.
void JournalWriterTest::aStalledSyncHoldsBackNoLine()
{
    QTemporaryDir dir;
    // Each sync hangs 4 s; a line shows well within that, even on a busy machine.
    const DiskFault fault(dir.path(), "fsync,fdatasync", 4000);
    const QString path = dir.filePath("game.journal");
    Told told;
    JournalWriter writer(path, opening(), told.warn());
    writer.append(lines(1));
    QTRY_COMPARE_WITH_TIMEOUT(fileBytes(path), opening() + lines(1), 3000);
    writer.append(stepLine("Timer1"));
    QTRY_COMPARE_WITH_TIMEOUT(fileBytes(path), opening() + lines(2), 3000);
    QVERIFY(!writer.settle(0ms)); // still syncing
    QVERIFY(writer.settle(20s));
    QVERIFY(told.all().isEmpty());
}

void JournalWriterTest::theEndWaitsNoLongerThanItsLimitForAStalledDisk()
{
    QTemporaryDir dir;
    const DiskFault fault(dir.path(), "fsync,fdatasync", 30000);
    const QString path = dir.filePath("game.journal");
    QElapsedTimer clock;
    {
        JournalWriter writer(path, opening(), {});
        writer.append(lines(3));
        QTRY_VERIFY_WITH_TIMEOUT(fileBytes(path).endsWith(lines(3)), 10000);
        clock.start();
    }
    // Far below the stall of 30 s, whatever else the machine is doing.
    QVERIFY2(clock.elapsed() < 15000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(fileBytes(path), opening() + lines(3));
}

void JournalWriterTest::aFailingDiskIsToldOnceAndMarksTheJournal_data()
{
    QTest::addColumn<QByteArray>("calls");
    QTest::addColumn<int>("after");
    QTest::addColumn<QByteArray>("error");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<int>("linesKept");
    // The opening and the first line go in one write; so do lines handed in together.
    QTest::newRow("full after the first write") << QByteArray("write") << 1 << QByteArray("ENOSPC")
                                                << QStringLiteral("на диске нет места") << 1;
    QTest::newRow("failing syncs") << QByteArray("fsync,fdatasync") << 1 << QByteArray("EIO")
                                   << QStringLiteral("ошибка записи на диск") << 1;
}

void JournalWriterTest::aFailingDiskIsToldOnceAndMarksTheJournal()
{
    QFETCH(QByteArray, calls);
    QFETCH(int, after);
    QFETCH(QByteArray, error);
    QFETCH(QString, reason);
    QFETCH(int, linesKept);
    QTemporaryDir dir;
    const QString path = dir.filePath("game.journal");
    Told told;
    {
        const DiskFault fault(dir.path(), calls.constData(), 0, after, error.constData());
        JournalWriter writer(path, opening(), told.warn());
        writer.append(lines(1));
        writer.settle(10s);
        for (int n = 0; n < 5; ++n) {
            writer.append(lines(1));
            writer.settle(10s);
        }
        QVERIFY(writer.failed());
        QVERIFY(!writer.settle(0ms));
        QVERIFY(isHeld(path)); // still the board's: no other board takes a game half saved
    }
    QCOMPARE(told.all(), QStringList{reason});
    QVERIFY(fileBytes(path).startsWith(opening() + lines(linesKept)));
    QVERIFY(stoppedEarly(path));
    QCOMPARE(*stoppedEarly(path), QFileInfo(path).lastModified());
}

void JournalWriterTest::anInterruptedWriteOrSyncIsMadeAgain_data()
{
    QTest::addColumn<QByteArray>("calls");
    QTest::newRow("write") << QByteArray("write");
    QTest::newRow("syncs") << QByteArray("fsync,fdatasync");
}

// A signal that interrupts the disk is no failure of it: nothing is told, every line kept.
void JournalWriterTest::anInterruptedWriteOrSyncIsMadeAgain()
{
    QFETCH(QByteArray, calls);
    QTemporaryDir dir;
    const QString path = dir.filePath("game.journal");
    Told told;
    {
        const DiskFault fault(dir.path(), calls.constData(), 0, 0, "EINTR", 3);
        JournalWriter writer(path, opening(), told.warn());
        for (int n = 0; n < 4; ++n) {
            writer.append(stepLine(n % 2 ? "Timer1" : "Command1"));
            QVERIFY(writer.settle(10s));
        }
        QVERIFY(!writer.failed());
    }
    QCOMPARE(told.all(), QStringList());
    QCOMPARE(fileBytes(path), opening() + lines(4));
    QVERIFY(!stoppedEarly(path));
}

void JournalWriterTest::aFolderThatCannotBeMadeIsToldOnce()
{
    QTemporaryDir dir;
    // A file where the folder should be: no folder can be made there, not even by root.
    QVERIFY(QFile(dir.filePath("state")).open(QIODevice::WriteOnly));
    Told told;
    const QString path = dir.filePath("state/triviada/game.journal");
    JournalWriter writer(path, opening(), told.warn());
    writer.append(lines(1));
    writer.append(lines(1));
    QVERIFY(!writer.settle(10s));
    QVERIFY(writer.failed());
    QCOMPARE(told.all().size(), 1);
    QVERIFY2(told.all()[0].contains(dir.filePath("state/triviada")), qPrintable(told.all()[0]));
    QVERIFY(!QFile::exists(stopMarkOf(path)));
}

void JournalWriterTest::aHeldJournalIsRefusedNamingItsProcess()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("game.journal");
    JournalWriter writer(path, opening(), {});
    writer.append(lines(2));
    QVERIFY(writer.settle(10s));
    const QByteArray before = fileBytes(path);
    const auto second = holdJournal(path);
    QVERIFY(std::holds_alternative<QString>(second));
    const QString refusal = std::get<QString>(second);
    QVERIFY2(refusal.contains(path), qPrintable(refusal));
    QVERIFY2(refusal.contains(QStringLiteral("процесс %1").arg(QCoreApplication::applicationPid())),
             qPrintable(refusal));
    QCOMPARE(holderOf(path), std::optional<qint64>(QCoreApplication::applicationPid()));
    QCOMPARE(fileBytes(path), before);
}

void JournalWriterTest::pruningKeepsTheNewestFinishedGamesByTheirJournals_data()
{
    QTest::addColumn<int>("future");    // finished games named and started a year ahead
    QTest::addColumn<int>("past");      // finished games named and started a year back
    QTest::addColumn<bool>("finished"); // whether the game now is finished
    QTest::addColumn<bool>("held");     // whether its board still holds it
    QTest::addColumn<bool>("kept");     // whether the game now is kept
    QTest::addColumn<int>("left");      // how many journals are left
    const int kept = 20;                // the finished games the folder keeps
    QTest::newRow("a clock that was ahead, the game now unfinished")
        << kept << 0 << false << false << true << kept + 1;
    QTest::newRow("more ahead, the game now unfinished and held")
        << kept + 5 << 0 << false << true << true << kept + 1;
    QTest::newRow("the game now finished, its board still open")
        << kept << 0 << true << true << true << kept + 1;
    QTest::newRow("the game now finished and closed, newer games ahead")
        << kept << 0 << true << false << false << kept;
    QTest::newRow("older games beyond the number")
        << 0 << kept + 3 << true << false << true << kept;
}

// A journal's name says when its clock said the game started; the journal says the same and
// whether the game finished. Pruning goes by the journal.
void JournalWriterTest::pruningKeepsTheNewestFinishedGamesByTheirJournals()
{
    QFETCH(int, future);
    QFETCH(int, past);
    QFETCH(bool, finished);
    QFETCH(bool, held);
    QFETCH(bool, kept);
    QFETCH(int, left);
    QTemporaryDir dir;
    const JournalFolder folder(dir.path());
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (int n = 0; n < future; ++n) {
        const QDateTime at = now.addDays(365).addSecs(n * 3600);
        makeJournal(folder, at, at, true, 100 + n);
    }
    for (int n = 0; n < past; ++n) {
        const QDateTime at = now.addDays(-365).addSecs(n * 3600);
        makeJournal(folder, at, at, true, 200 + n);
    }
    // A journal named far back whose game started a day ago, by a clock that was behind.
    const QString mine = makeJournal(folder, now.addDays(-3650), now.addDays(-1), finished, 7);
    std::optional<HeldJournal> hold;
    if (held)
        hold.emplace(std::move(std::get<HeldJournal>(holdJournal(mine))));
    folder.prune();
    QCOMPARE(QFile::exists(mine), kept);
    QCOMPARE(folder.newestFirst().size(), left);
}

// Rule: --resume carries on the game that started last, whatever its journal's name says.
void JournalWriterTest::theGameToResumeIsTheNewestByItsJournal()
{
    QTemporaryDir dir;
    const JournalFolder folder(dir.path());
    const QDateTime now = QDateTime::currentDateTimeUtc();
    makeJournal(folder, now.addDays(365), now.addDays(-1), false, 1); // a clock ahead
    const QString newest = makeJournal(folder, now.addDays(-365), now.addSecs(-60), false, 2);
    makeJournal(folder, now.addDays(-400), now.addDays(-2), false, 3);
    const auto found = findGameToResume(folder, {QStringLiteral("/quiz/tur"), kDigest});
    QVERIFY(std::holds_alternative<GameToResume>(found));
    QCOMPARE(std::get<GameToResume>(found).journal, newest);
}

QTEST_GUILESS_MAIN(JournalWriterTest)
#include "test_journal_writer.moc"
