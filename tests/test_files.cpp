// Writing a file durably, on a disk made slow or failing by the fault shim
// (faults/disk_faults.cpp, preloaded): a file replaced is at every moment the old one or the
// new one, whole; a write or a sync that fails leaves the old file and nothing beside it, and
// says which step failed and why, in Russian; an interrupted call is made again; the new file
// keeps the old one's permission bits.
#include "disk_fault.h"
#include "file_checks.h"
#include "test_support.h"

#include "files/durable_write.h"
#include "files/replace_file.h"
#include "files/system_error.h"
#include "files/warning.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

class FilesTest : public QObject {
    Q_OBJECT
  private slots:
    void theShimIsLoaded();
    void aReplacedFileHoldsTheNewBytesAndKeepsItsMode();
    void aNewFileTakesTheModeAskedLessTheUmask();
    void aFailingDiskLeavesTheOldFileAndSaysWhy_data();
    void aFailingDiskLeavesTheOldFileAndSaysWhy();
    void anInterruptedCallIsMadeAgain_data();
    void anInterruptedCallIsMadeAgain();
    void aSlowSyncShowsTheOldFileWholeUntilTheNewIsInPlace();
    void aStepBeforeTheRenameThatFailsKeepsTheOldFile();
    void aFolderThatIsNotThereCannotBeSynced();
    void aFailingSyncOfTheFolderIsTold();
    void aWarningIsOneLineAfterTheProgramsName();
    void systemErrorsReadInRussian_data();
    void systemErrorsReadInRussian();
};

// Without the shim the failing and interrupted cases below would pass or fail for no reason.
void FilesTest::theShimIsLoaded()
{
    QVERIFY2(diskFaultsWork(), "run with the disk fault shim preloaded");
}

void FilesTest::aReplacedFileHoldsTheNewBytesAndKeepsItsMode()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("tur");
    QVERIFY(writeFile(path, "old\n"));
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    struct stat old {};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &old), 0);
    files::Replacing how;
    how.like = &old;
    const QByteArray bytes(200000, 'x'); // more than one write of a pipe's or a page's size
    QVERIFY(!files::replaceFile(path, bytes, how));
    QCOMPARE(fileBytes(path), bytes);
    QCOMPARE(modeOf(path), 0640);
    QCOMPARE(filesIn(dir.path()), QStringList{"tur"});
}

void FilesTest::aNewFileTakesTheModeAskedLessTheUmask()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("draft.json");
    const mode_t mask = ::umask(022);
    files::Replacing how;
    how.newFileMode = 0666;
    const auto failure = files::replaceFile(path, "{}", how);
    ::umask(mask);
    QVERIFY(!failure);
    QCOMPARE(fileBytes(path), QByteArray("{}"));
    QCOMPARE(modeOf(path), 0644);
}

void FilesTest::aFailingDiskLeavesTheOldFileAndSaysWhy_data()
{
    QTest::addColumn<QByteArray>("call");
    QTest::addColumn<QByteArray>("error");
    QTest::addColumn<QString>("text");
    QTest::newRow("full at the write")
        << QByteArray("write") << QByteArray("ENOSPC")
        << QStringLiteral("не получилось записать новый файл (на диске нет места)");
    QTest::newRow("failing at the write")
        << QByteArray("write") << QByteArray("EIO")
        << QStringLiteral("не получилось записать новый файл (ошибка записи на диск)");
    QTest::newRow("over the quota at the write")
        << QByteArray("write") << QByteArray("EDQUOT")
        << QStringLiteral("не получилось записать новый файл (исчерпана дисковая квота)");
    QTest::newRow("full at the sync")
        << QByteArray("fsync") << QByteArray("ENOSPC")
        << QStringLiteral("не получилось сбросить новый файл на диск (на диске нет места)");
    QTest::newRow("failing at the sync")
        << QByteArray("fsync") << QByteArray("EIO")
        << QStringLiteral("не получилось сбросить новый файл на диск (ошибка записи на диск)");
}

void FilesTest::aFailingDiskLeavesTheOldFileAndSaysWhy()
{
    QFETCH(QByteArray, call);
    QFETCH(QByteArray, error);
    QFETCH(QString, text);
    QTemporaryDir dir;
    const QString path = dir.filePath("tur");
    QVERIFY(writeFile(path, "old\n"));
    std::optional<files::Failure> failure;
    {
        const DiskFault fault(dir.path(), call.constData(), 0, 0, error.constData());
        failure = files::replaceFile(path, "new\n");
    }
    QVERIFY(failure);
    QCOMPARE(failure->text(), text);
    QCOMPARE(fileBytes(path), QByteArray("old\n"));
    QCOMPARE(filesIn(dir.path()), QStringList{"tur"}); // no new file left beside it
}

void FilesTest::anInterruptedCallIsMadeAgain_data()
{
    QTest::addColumn<QByteArray>("call");
    QTest::newRow("write") << QByteArray("write");
    QTest::newRow("fsync") << QByteArray("fsync");
}

void FilesTest::anInterruptedCallIsMadeAgain()
{
    QFETCH(QByteArray, call);
    QTemporaryDir dir;
    const QString path = dir.filePath("tur");
    QVERIFY(writeFile(path, "old\n"));
    std::optional<files::Failure> failure;
    {
        // The first three calls interrupted by a signal, the next one let through.
        const DiskFault fault(dir.path(), call.constData(), 0, 0, "EINTR", 3);
        failure = files::replaceFile(path, "new\n");
    }
    QVERIFY2(!failure, failure ? qPrintable(failure->text()) : "");
    QCOMPARE(fileBytes(path), QByteArray("new\n"));
    QCOMPARE(filesIn(dir.path()), QStringList{"tur"});
}

void FilesTest::aSlowSyncShowsTheOldFileWholeUntilTheNewIsInPlace()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("tur");
    QVERIFY(writeFile(path, "old\n"));
    const QByteArray bytes(100000, 'n');
    // The new file's sync stalls until the test lets it go.
    DiskHold hold(dir.path() + "/.tur.", "fsync");
    std::optional<files::Failure> failure;
    std::thread writer([&] { failure = files::replaceFile(path, bytes); });
    // While the new file is being synced beside it, the file is the old one, whole.
    QTRY_COMPARE(filesIn(dir.path()).size(), 2);
    QCOMPARE(fileBytes(path), QByteArray("old\n"));
    hold.release();
    writer.join();
    QVERIFY(!failure);
    QCOMPARE(fileBytes(path), bytes);
    QCOMPARE(filesIn(dir.path()), QStringList{"tur"});
}

void FilesTest::aStepBeforeTheRenameThatFailsKeepsTheOldFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("tur");
    QVERIFY(writeFile(path, "old\n"));
    files::Replacing how;
    int seen = 0;
    how.beforeRename = [&]() -> std::optional<files::Failure> {
        seen = filesIn(dir.path()).size(); // the new file whole beside the old one
        return files::Failure{QStringLiteral("сохранить копию старого файла"), EROFS};
    };
    const auto failure = files::replaceFile(path, "new\n", how);
    QCOMPARE(seen, 2);
    QVERIFY(failure);
    QCOMPARE(
        failure->text(),
        QStringLiteral("не получилось сохранить копию старого файла (диск только для чтения)"));
    QCOMPARE(fileBytes(path), QByteArray("old\n"));
    QCOMPARE(filesIn(dir.path()), QStringList{"tur"});
}

void FilesTest::aFolderThatIsNotThereCannotBeSynced()
{
    QTemporaryDir dir;
    QCOMPARE(files::syncFolder(dir.filePath("gone")), ENOENT);
    QCOMPARE(files::syncFolder(dir.path()), 0);
    QVERIFY(files::replaceFile(dir.filePath("gone/tur"), "new\n"));
}

// The new file is in place, but its folder's record of it may not be on the disk yet.
void FilesTest::aFailingSyncOfTheFolderIsTold()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("tur");
    QVERIFY(writeFile(path, "old\n"));
    std::optional<files::Failure> failure;
    {
        // The new file's own sync goes through; the folder's, the next one, fails.
        const DiskFault fault(dir.path(), "fsync", 0, 1, "EIO");
        failure = files::replaceFile(path, "new\n");
    }
    QVERIFY(failure);
    QCOMPARE(failure->text(),
             QStringLiteral("не получилось сбросить папку на диск (ошибка записи на диск)"));
    QCOMPARE(fileBytes(path), QByteArray("new\n"));
}

// Every layer's notes reach the console the same way: standard error, in UTF-8.
void FilesTest::aWarningIsOneLineAfterTheProgramsName()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("stderr");
    std::fflush(stderr);
    const int saved = ::dup(STDERR_FILENO);
    const int file = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT, 0600);
    QVERIFY(saved >= 0 && file >= 0);
    ::dup2(file, STDERR_FILENO);
    files::warn(QStringLiteral("журнал пропущен: игра.journal"));
    ::dup2(saved, STDERR_FILENO);
    ::close(file);
    ::close(saved);
    QCOMPARE(QString::fromUtf8(fileBytes(path)),
             QStringLiteral("ТРИВИАДА: журнал пропущен: игра.journal\n"));
}

void FilesTest::systemErrorsReadInRussian_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("reason");
    QTest::newRow("ENOSPC") << ENOSPC << QStringLiteral("на диске нет места");
    QTest::newRow("EDQUOT") << EDQUOT << QStringLiteral("исчерпана дисковая квота");
    QTest::newRow("EIO") << EIO << QStringLiteral("ошибка записи на диск");
    QTest::newRow("EROFS") << EROFS << QStringLiteral("диск только для чтения");
    QTest::newRow("EACCES") << EACCES << QStringLiteral("нет права записи");
    QTest::newRow("EPERM") << EPERM << QStringLiteral("нет права записи");
    QTest::newRow("ENAMETOOLONG") << ENAMETOOLONG << QStringLiteral("слишком длинное имя файла");
    QTest::newRow("ENOENT") << ENOENT << QStringLiteral("нет такого файла или папки");
    QTest::newRow("EISDIR") << EISDIR << QStringLiteral("это папка, а не файл");
    // One without words of its own: its number, then the system's text.
    QTest::newRow("EPROTO") << EPROTO
                            << QStringLiteral("системная ошибка %1: %2")
                                   .arg(EPROTO)
                                   .arg(QString::fromLocal8Bit(std::strerror(EPROTO)));
}

void FilesTest::systemErrorsReadInRussian()
{
    QFETCH(int, error);
    QFETCH(QString, reason);
    QCOMPARE(files::systemReason(error), reason);
}

QTEST_GUILESS_MAIN(FilesTest)
#include "test_files.moc"
