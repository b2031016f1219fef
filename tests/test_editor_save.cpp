// The question editor's saving and its draft, on a disk made slow or failing by the fault shim
// (faults/disk_faults.cpp, preloaded): a question file is at every moment the old one or the
// new one, whole, and a failure says why and leaves nothing behind; the old file kept as the
// backup, with its permission bits; a link written through. The draft written, read, removed
// and never taken from another file or a damaged one. The disk worker keeps the caller's
// thread free while the disk stalls, writes only the newest draft, and finishes its work.
#include "disk_fault.h"
#include "editor_parts.h"
#include "file_checks.h"
#include "test_support.h"

#include "editor/atomic_save.h"
#include "editor/draft_store.h"
#include "editor/editor_disk.h"
#include "editor/editor_lock.h"
#include "editor/editor_window.h"
#include "editor/rows_model.h"
#include "editor/russian_plural.h"
#include "questions/backup_name.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <cerrno>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using editor::Row;
using editor::Rows;

namespace {

Rows game(const char* tag, int count = 3)
{
    Rows rows;
    for (int n = 1; n <= count; ++n)
        rows.push_back({QStringLiteral("Вопрос %1 %2").arg(tag).arg(n),
                        QStringLiteral("Ответ %1").arg(n), QString(), QString()});
    return rows;
}

const QByteArray kOld = "Старый вопрос\nСтарый ответ\n";
const QByteArray kOlder = "Прошлая копия\n\n";
const QByteArray kNew = QByteArray("Новый вопрос\nНовый ответ\n").repeated(400);

} // namespace

class EditorSaveTest : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void theShimIsLoaded();
    void aFailingDiskLeavesTheOldFileWhole_data();
    void aFailingDiskLeavesTheOldFileWhole();
    void aFolderThatFailsToSyncIsTold();
    void aSaveKeepsTheOldFileAsTheBackup();
    void aDiskWithoutHardLinksGetsACopy();
    void aNewFileNeedsNoBackup();
    void aLongNameIsSaved();
    void theLongestNameHasABackup_data();
    void theLongestNameHasABackup();
    void theSameBytesAgainKeepTheBackup();
    void aFileChangedSinceItWasReadIsRefused_data();
    void aFileChangedSinceItWasReadIsRefused();
    void aWriteProtectedFileIsRefusedUnlessAllowed();
    void oneEditorHoldsAFile();
    void theLockOfAnEditorThatDiedIsTakenOver();
    void aFailedSaveTellsWhereTheEditsAre_data();
    void aFailedSaveTellsWhereTheEditsAre();
    void countsTakeTheirRussianForm_data();
    void countsTakeTheirRussianForm();
    void thePermissionBitsAreKept();
    void aLinkIsWrittenThrough();
    void aFolderThatIsNoneIsTold();
    void theDraftIsWrittenReadAndRemoved();
    void aDraftOnAFullDiskIsToldAndTheLastKept();
    void aDraftOfAnotherFileOrDamagedIsNone_data();
    void aDraftOfAnotherFileOrDamagedIsNone();
    void theCallersLoopRunsWhileTheDiskStalls();
    void onlyTheNewestDraftIsWritten();
    void draftsAndTheirRemovalKeepTheirOrder();
    void theEndFinishesTheDraftAskedFor();

  private:
    QTemporaryDir state_;
};

void EditorSaveTest::init() { qputenv("XDG_STATE_HOME", QFile::encodeName(state_.path())); }

// Without the shim the fault cases below would pass or fail for no reason.
void EditorSaveTest::theShimIsLoaded()
{
    QVERIFY2(diskFaultsWork(), "run with the disk fault shim preloaded");
}

void EditorSaveTest::aFailingDiskLeavesTheOldFileWhole_data()
{
    QTest::addColumn<QByteArray>("call");
    QTest::addColumn<QByteArray>("error");
    QTest::addColumn<int>("after");      // calls that succeed first
    QTest::addColumn<QString>("reason"); // the system's, as the host reads it
    QTest::newRow("a full disk at the first write")
        << QByteArray("write") << QByteArray("ENOSPC") << 0 << QStringLiteral("на диске нет места");
    QTest::newRow("an I/O error at the first write")
        << QByteArray("write") << QByteArray("EIO") << 0 << QStringLiteral("ошибка записи на диск");
    QTest::newRow("a full disk at fsync")
        << QByteArray("fsync") << QByteArray("ENOSPC") << 0 << QStringLiteral("на диске нет места");
    QTest::newRow("an I/O error at fsync")
        << QByteArray("fsync") << QByteArray("EIO") << 0 << QStringLiteral("ошибка записи на диск");
}

void EditorSaveTest::aFailingDiskLeavesTheOldFileWhole()
{
    QFETCH(QByteArray, call);
    QFETCH(QByteArray, error);
    QFETCH(int, after);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString path = dir.filePath("tur");
    QVERIFY(writeFile(path, kOld));
    QVERIFY(writeFile(question_files::backupPathFor(path), kOlder));

    editor::SaveOutcome outcome;
    {
        const DiskFault fault(dir.path(), call.constData(), 0, after, error.constData());
        outcome = editor::saveAtomically(path, kNew);
    }
    QVERIFY(!outcome.saved);
    QCOMPARE(fileBytes(path), kOld);
    QCOMPARE(fileBytes(question_files::backupPathFor(path)), kOlder);
    QCOMPARE(filesIn(dir.path()), (QStringList{"tur", "tur.bak"}));
    QVERIFY2(outcome.error.contains(path), qPrintable(outcome.error));
    QVERIFY2(outcome.error.contains(reason), qPrintable(outcome.error));
    QVERIFY2(outcome.error.contains(QStringLiteral("Файл не изменён")), qPrintable(outcome.error));
}

// Once the new file is in place, a folder that cannot be flushed may yet lose it in a power
// cut: the host is told to save again.
void EditorSaveTest::aFolderThatFailsToSyncIsTold()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("tur");
    QVERIFY(writeFile(path, kOld));
    editor::SaveOutcome outcome;
    {
        const DiskFault fault(dir.path(), "fsync", 0, 1, "EIO");
        outcome = editor::saveAtomically(path, kNew);
    }
    QVERIFY(!outcome.saved);
    QCOMPARE(fileBytes(path), kNew);
    QVERIFY2(outcome.error.contains(QStringLiteral("Сохраните ещё раз")),
             qPrintable(outcome.error));
    QCOMPARE(filesIn(dir.path()), (QStringList{"tur", "tur.bak"}));
}

void EditorSaveTest::aSaveKeepsTheOldFileAsTheBackup()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("tur");
    QVERIFY(writeFile(path, kOld));
    QVERIFY(writeFile(question_files::backupPathFor(path), kOlder));
    const editor::SaveOutcome first = editor::saveAtomically(path, kNew);
    QVERIFY2(first.saved, qPrintable(first.error));
    QCOMPARE(first.error, QString());
    QCOMPARE(first.backup, dir.filePath("tur.bak"));
    QCOMPARE(fileBytes(path), kNew);
    QCOMPARE(fileBytes(first.backup), kOld);

    const editor::SaveOutcome second = editor::saveAtomically(path, "Третий\n\n");
    QVERIFY(second.saved);
    QCOMPARE(fileBytes(path), QByteArray("Третий\n\n"));
    QCOMPARE(fileBytes(second.backup), kNew);
    QCOMPARE(filesIn(dir.path()), (QStringList{"tur", "tur.bak"}));
}

// FAT and some network disks have no hard links: the backup is a copy there.
void EditorSaveTest::aDiskWithoutHardLinksGetsACopy()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("tur");
    QVERIFY(writeFile(path, kOld));
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    QVERIFY(writeFile(question_files::backupPathFor(path), kOlder));
    editor::SaveOutcome outcome;
    {
        const DiskFault fault(dir.path(), "link", 0, 0, "EPERM");
        outcome = editor::saveAtomically(path, kNew);
    }
    QVERIFY2(outcome.saved, qPrintable(outcome.error));
    QCOMPARE(fileBytes(path), kNew);
    QCOMPARE(fileBytes(outcome.backup), kOld);
    QCOMPARE(modeOf(outcome.backup), 0640);
    QCOMPARE(filesIn(dir.path()), (QStringList{"tur", "tur.bak"}));

    // The copy on a full disk: nothing changes.
    {
        const DiskFault fault(dir.path(), "link,fsync", 0, 1, "EPERM");
        outcome = editor::saveAtomically(path, "Третий\n\n");
    }
    QVERIFY(!outcome.saved);
    QCOMPARE(fileBytes(path), kNew);
    QCOMPARE(fileBytes(question_files::backupPathFor(path)), kOld);
    QCOMPARE(filesIn(dir.path()), (QStringList{"tur", "tur.bak"}));
}

void EditorSaveTest::aNewFileNeedsNoBackup()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("tur");
    const mode_t mask = ::umask(022);
    const editor::SaveOutcome outcome = editor::saveAtomically(path, kNew);
    ::umask(mask);
    QVERIFY(outcome.saved);
    QCOMPARE(outcome.backup, QString());
    QCOMPARE(fileBytes(path), kNew);
    QCOMPARE(modeOf(path), 0644);
    QCOMPARE(filesIn(dir.path()), QStringList{"tur"});
}

// The files of passage beside a file of a name near the longest a folder takes (255 bytes)
// still fit.
void EditorSaveTest::aLongNameIsSaved()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QString(123, u'я') + QStringLiteral(".txt"));
    QVERIFY(writeFile(path, kOld));
    const editor::SaveOutcome outcome = editor::saveAtomically(path, kNew);
    QVERIFY2(outcome.saved, qPrintable(outcome.error));
    QCOMPARE(fileBytes(path), kNew);
    QCOMPARE(fileBytes(outcome.backup), kOld);
}

void EditorSaveTest::theLongestNameHasABackup_data()
{
    QTest::addColumn<QString>("name");
    // 127 two-byte letters: 254 bytes, and 255 with one more byte.
    QTest::newRow("254 bytes of Cyrillic") << QString(127, u'я');
    QTest::newRow("255 bytes, ASCII at the end") << QString(127, u'я') + "x";
    QTest::newRow("250 bytes and a name's dot") << QString(123, u'ж') + ".txt";
    QTest::newRow("a letter beyond the BMP at the cut")
        << QString(125, u'я') + QString::fromUtf8("\xF0\x9F\x98\x80");
}

// The save of a file of a name near the longest keeps its backup, under a name the folder
// takes.
void EditorSaveTest::theLongestNameHasABackup()
{
    QFETCH(QString, name);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    QVERIFY2(writeFile(path, kOld), "the file's own name must be one the folder takes");
    const editor::SaveOutcome outcome = editor::saveAtomically(path, kNew);
    QVERIFY2(outcome.saved, qPrintable(outcome.error));
    QCOMPARE(fileBytes(outcome.backup), kOld);
    const QString backup = QFileInfo(outcome.backup).fileName();
    QVERIFY(backup.endsWith(".bak"));
    QVERIFY(QFile::encodeName(backup).size() <= 255);
    QCOMPARE(QString::fromUtf8(QFile::encodeName(backup)), backup);
    QCOMPARE(filesIn(dir.path()).size(), 2);
    // Saved again: the one backup replaced, none added.
    QVERIFY(editor::saveAtomically(path, "Третий\n\n").saved);
    QCOMPARE(fileBytes(outcome.backup), kNew);
    QCOMPARE(filesIn(dir.path()).size(), 2);
}

// Ctrl+S and then «Играть» save twice: the second, with the same bytes, writes nothing, and
// the backup stays the file as it was before the first.
void EditorSaveTest::theSameBytesAgainKeepTheBackup()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("tur");
    QVERIFY(writeFile(path, kOld));
    const editor::SaveOutcome first = editor::saveAtomically(path, kNew);
    QVERIFY(first.saved);
    QVERIFY(!first.unchanged);
    const editor::SaveOutcome second = editor::saveAtomically(path, kNew);
    QVERIFY2(second.saved, qPrintable(second.error));
    QVERIFY(second.unchanged);
    QCOMPARE(second.backup, QString());
    QCOMPARE(fileBytes(path), kNew);
    QCOMPARE(fileBytes(question_files::backupPathFor(path)), kOld);
    QCOMPARE(second.version, editor::versionOfBytes(kNew));
}

void EditorSaveTest::aFileChangedSinceItWasReadIsRefused_data()
{
    QTest::addColumn<QByteArray>("onDisk"); // the file when the save comes; "-" for none
    QTest::addColumn<bool>("refused");
    QTest::newRow("as it was read") << kOld << false;
    QTest::newRow("changed by someone else") << QByteArray("Их вопрос\nИх ответ\n") << true;
    QTest::newRow("removed") << QByteArray("-") << true;
    QTest::newRow("touched, the same bytes") << kOld << false;
}

void EditorSaveTest::aFileChangedSinceItWasReadIsRefused()
{
    QFETCH(QByteArray, onDisk);
    QFETCH(bool, refused);
    QTemporaryDir dir;
    const QString path = dir.filePath("tur");
    QVERIFY(writeFile(path, kOld));
    editor::SaveOptions options;
    options.expected = editor::versionOf(path);
    QCOMPARE(*options.expected, editor::versionOfBytes(kOld));
    if (onDisk == "-")
        QVERIFY(QFile::remove(path));
    else
        QVERIFY(writeFile(path, onDisk));
    const editor::SaveOutcome outcome = editor::saveAtomically(path, kNew, options);
    QCOMPARE(outcome.saved, !refused);
    QCOMPARE(outcome.refused, refused ? editor::SaveOutcome::Refusal::ChangedOnDisk
                                      : editor::SaveOutcome::Refusal::None);
    QCOMPARE(fileBytes(path), refused ? (onDisk == "-" ? QByteArray("(none)") : onDisk) : kNew);
    QCOMPARE(outcome.version, editor::versionOf(path));
    if (refused)
        QVERIFY2(outcome.error.contains(path), qPrintable(outcome.error));
}

// Renaming over a file needs the folder's right only: a file without write bits is refused
// all the same, root's saves included, until the caller allows it.
void EditorSaveTest::aWriteProtectedFileIsRefusedUnlessAllowed()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("tur");
    QVERIFY(writeFile(path, kOld));
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0444), 0);
    editor::SaveOutcome outcome = editor::saveAtomically(path, kNew);
    QCOMPARE(outcome.refused, editor::SaveOutcome::Refusal::WriteProtected);
    QVERIFY(!outcome.saved);
    QCOMPARE(fileBytes(path), kOld);
    QCOMPARE(filesIn(dir.path()), QStringList{"tur"});
    editor::SaveOptions options;
    options.replaceProtected = true;
    outcome = editor::saveAtomically(path, kNew, options);
    QVERIFY2(outcome.saved, qPrintable(outcome.error));
    QCOMPARE(fileBytes(path), kNew);
    QCOMPARE(modeOf(path), 0444);
}

// The lock is per file, and held by one open file of it only: a second editor, in this
// process or another, finds it busy and is told the holder's process.
void EditorSaveTest::oneEditorHoldsAFile()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("locks");
    const QString gameFile = dir.filePath("tur");
    {
        const editor::EditorLock first = editor::EditorLock::take(gameFile, folder);
        QVERIFY(first.held());
        const editor::EditorLock second = editor::EditorLock::take(gameFile, folder);
        QVERIFY(!second.held());
        QVERIFY(second.busy());
        QCOMPARE(second.holder(), qint64(::getpid()));
        QVERIFY(editor::EditorLock::take(dir.filePath("tur2"), folder).held());
    }
    QVERIFY(editor::EditorLock::take(gameFile, folder).held());
    // The lock is named as the draft is, in the user's state folder, for the user alone.
    const QString lock = folder + '/' + editor::DraftStore(gameFile).key() + ".lock";
    QCOMPARE(modeOf(lock), 0600);
    QCOMPARE(modeOf(folder), 0700);
    QCOMPARE(editor::EditorLock::standardFolder(), state_.path() + "/triviada/locks");
}

// An editor that crashed leaves its lock's file behind, never its lock: the next one takes it.
void EditorSaveTest::theLockOfAnEditorThatDiedIsTakenOver()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("locks");
    const QString gameFile = dir.filePath("tur");
    const pid_t child = ::fork();
    if (child == 0) {
        const editor::EditorLock lock = editor::EditorLock::take(gameFile, folder);
        ::_exit(lock.held() ? 0 : 1); // gone without a word, as in a crash
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    QVERIFY(QFile::exists(folder + '/' + editor::DraftStore(gameFile).key() + ".lock"));
    QVERIFY(editor::EditorLock::take(gameFile, folder).held());
}

void EditorSaveTest::aFailedSaveTellsWhereTheEditsAre_data()
{
    QTest::addColumn<bool>("draftFails");
    QTest::addColumn<QString>("told");
    QTest::newRow("the draft written") << false << "они в редакторе и в черновике";
    QTest::newRow("the draft failing too") << true << "Правки остались только в редакторе";
}

// On a full disk the notice tells of the save, and then of the draft as it went: never that
// the edits are in a draft that could not be written.
void EditorSaveTest::aFailedSaveTellsWhereTheEditsAre()
{
    QFETCH(bool, draftFails);
    QFETCH(QString, told);
    prepareApplication();
    const QString folder = state_.filePath(QTest::currentDataTag());
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + "/tur";
    QVERIFY(writeFile(path, kOld));
    editor::OpenedGame opened;
    opened.rows = game("открытый", 1);
    editor::EditorWindow window(path, opened);
    editor_parts::model(window).edit(0, editor::RowsModel::Question, "Правка на полном диске");
    {
        const DiskFault fault(draftFails ? state_.path() : folder, "write", 0, 0, "ENOSPC");
        editor_parts::action(window, editor::Command::Save)->trigger();
        QTRY_VERIFY2_WITH_TIMEOUT(editor_parts::notice(window).contains(told),
                                  qPrintable(editor_parts::notice(window)), 10000);
    }
    QVERIFY2(editor_parts::notice(window).contains("Не удалось сохранить"),
             qPrintable(editor_parts::notice(window)));
    if (draftFails)
        QVERIFY2(!editor_parts::notice(window).contains("в черновике"),
                 qPrintable(editor_parts::notice(window)));
    QCOMPARE(fileBytes(path), kOld);
    QVERIFY(editor_parts::modified(window));
    editor::DraftStore(path).remove();
}

void EditorSaveTest::countsTakeTheirRussianForm_data()
{
    QTest::addColumn<qint64>("count");
    QTest::addColumn<QString>("told");
    for (const auto& [count, told] :
         std::initializer_list<std::pair<qint64, const char*>>{{0, "0 вопросов"},
                                                               {1, "1 вопрос"},
                                                               {2, "2 вопроса"},
                                                               {3, "3 вопроса"},
                                                               {4, "4 вопроса"},
                                                               {5, "5 вопросов"},
                                                               {11, "11 вопросов"},
                                                               {12, "12 вопросов"},
                                                               {14, "14 вопросов"},
                                                               {21, "21 вопрос"},
                                                               {22, "22 вопроса"},
                                                               {25, "25 вопросов"},
                                                               {100, "100 вопросов"},
                                                               {101, "101 вопрос"},
                                                               {111, "111 вопросов"},
                                                               {112, "112 вопросов"},
                                                               {122, "122 вопроса"}})
        QTest::addRow("%lld", static_cast<long long>(count)) << count << QString::fromUtf8(told);
}

void EditorSaveTest::countsTakeTheirRussianForm()
{
    QFETCH(qint64, count);
    QFETCH(QString, told);
    QCOMPARE(editor::countOf(count, "вопрос", "вопроса", "вопросов"), told);
}

void EditorSaveTest::thePermissionBitsAreKept()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("tur");
    QVERIFY(writeFile(path, kOld));
    for (const int mode : {0640, 0604, 0600}) {
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(mode)), 0);
        QVERIFY(editor::saveAtomically(path, kNew + QByteArray::number(mode)).saved);
        QCOMPARE(modeOf(path), mode);
        QCOMPARE(modeOf(question_files::backupPathFor(path)), mode);
    }
}

// A `tur` that links to the game's file elsewhere stays a link; the file it names is saved.
void EditorSaveTest::aLinkIsWrittenThrough()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("games"));
    const QString target = dir.filePath("games/evening.txt");
    QVERIFY(writeFile(target, kOld));
    const QString link = dir.filePath("tur");
    QVERIFY(QFile::link("games/evening.txt", link));
    const editor::SaveOutcome outcome = editor::saveAtomically(link, kNew);
    QVERIFY2(outcome.saved, qPrintable(outcome.error));
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(fileBytes(target), kNew);
    QCOMPARE(outcome.backup, target + ".bak");
    QCOMPARE(fileBytes(target + ".bak"), kOld);
    QCOMPARE(filesIn(dir.path()), QStringList{"tur"});
}

// Root may write anywhere, so a folder that is a file stands for one that cannot be written.
void EditorSaveTest::aFolderThatIsNoneIsTold()
{
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath("plain"), "x"));
    for (const QString& path : {dir.filePath("plain/tur"), dir.filePath("missing/tur")}) {
        const editor::SaveOutcome outcome = editor::saveAtomically(path, kNew);
        QVERIFY(!outcome.saved);
        QVERIFY2(outcome.error.contains(path), qPrintable(outcome.error));
    }
    QCOMPARE(filesIn(dir.path()), QStringList{"plain"});
}

void EditorSaveTest::theDraftIsWrittenReadAndRemoved()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("state/triviada/drafts");
    const editor::DraftStore draft(dir.filePath("quiz/tur"), folder);
    QCOMPARE(draft.read(), std::nullopt);
    Rows rows = game("черновик");
    rows.push_back({QStringLiteral("Знак?"), QString(), QStringLiteral("znaki/1.png"),
                    QStringLiteral("otvety/1.png")});
    game_settings::Settings settings;
    settings.team1 = QStringLiteral("Зебра \"%1\"");
    settings.countdown = 15;
    settings.questionPoints = {{2, 3}};
    QString error;
    QVERIFY2(draft.write(editor::Draft(rows, settings), &error), qPrintable(error));
    QVERIFY(draft.path().startsWith(folder + '/'));
    QCOMPARE(draft.read(), std::optional<editor::Draft>(editor::Draft(rows, settings)));
    QCOMPARE(modeOf(folder), 0700);
    QCOMPARE(modeOf(draft.path()), 0600);
    // A draft of the rows alone keeps no settings: those of the file stand.
    QVERIFY(draft.write(Rows(), &error));
    QCOMPARE(draft.read(), std::optional<editor::Draft>(Rows()));
    QVERIFY(!draft.read()->settings);
    QCOMPARE(filesIn(folder).size(), 1);
    draft.remove();
    QCOMPARE(draft.read(), std::nullopt);
    QCOMPARE(filesIn(folder), QStringList());

    // Another file's draft is another draft; the user's folder is the state folder's.
    QVERIFY(editor::DraftStore(dir.filePath("quiz/tur2"), folder).path() != draft.path());
    QCOMPARE(editor::DraftStore::standardFolder(), state_.path() + "/triviada/drafts");
}

void EditorSaveTest::aDraftOnAFullDiskIsToldAndTheLastKept()
{
    const QString gameFile = QDir::current().absoluteFilePath("tur-full");
    const editor::DraftStore store(gameFile);
    QVERIFY(store.write(game("прежний")));
    QString error;
    {
        const DiskFault fault(editor::DraftStore::standardFolder(), "write", 0, 0, "ENOSPC");
        QVERIFY(!store.write(game("новый"), &error));
    }
    QVERIFY2(error.contains(store.path()), qPrintable(error));
    QVERIFY2(error.contains(QStringLiteral("на диске нет места")), qPrintable(error));
    QCOMPARE(store.read(), std::optional<editor::Draft>(game("прежний")));
    QCOMPARE(filesIn(editor::DraftStore::standardFolder()),
             QStringList{QFileInfo(store.path()).fileName()});

    // Through the disk, the failure comes back as a signal.
    editor::EditorDisk disk;
    QSignalSpy failed(&disk, &editor::EditorDisk::draftFailed);
    {
        const DiskFault fault(editor::DraftStore::standardFolder(), "fsync", 0, 0, "EIO");
        disk.keepDraft(gameFile, game("новый"));
        QVERIFY(failed.wait(10000));
    }
    QVERIFY(failed.at(0).at(0).toString().contains(store.path()));
    QCOMPARE(store.read(), std::optional<editor::Draft>(game("прежний")));
    store.remove();
}

void EditorSaveTest::aDraftOfAnotherFileOrDamagedIsNone_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray whole = R"({"file":"%1","rows":[{"question":"В","answer":"О",)"
                             R"("questionPicture":"","answerPicture":""}]})";
    QTest::newRow("cut short") << whole.left(whole.size() - 4);
    QTest::newRow("another file's") << QByteArray(whole).replace("%1", "/elsewhere/tur");
    QTest::newRow("a row without its answer") << QByteArray(whole).replace(R"("answer":"О",)", "");
    QTest::newRow("a number for a text") << QByteArray(whole).replace(R"("О")", "5");
    QTest::newRow("no rows") << QByteArray(R"({"file":"%1"})");
    QTest::newRow("settings not a text")
        << QByteArray(whole).replace(R"("rows")", R"("settings":7,"rows")");
    QTest::newRow("settings with a fault")
        << QByteArray(whole).replace(R"("rows")", R"("settings":"баллы 2 = 99","rows")");
    QTest::newRow("not JSON") << QByteArray("\x00\x01garbage", 9);
    QTest::newRow("empty") << QByteArray();
}

void EditorSaveTest::aDraftOfAnotherFileOrDamagedIsNone()
{
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    const QString gameFile = dir.filePath("tur");
    const editor::DraftStore draft(gameFile, dir.filePath("drafts"));
    QVERIFY(draft.write(game("целый")));
    QVERIFY(draft.read());
    QVERIFY(writeFile(draft.path(), bytes.replace("%1", gameFile.toUtf8())));
    QCOMPARE(draft.read(), std::nullopt);
}

// A save on a disk whose every fsync takes 1.5 s: the caller's timers go on firing, and the
// outcome comes back as a signal on its thread.
void EditorSaveTest::theCallersLoopRunsWhileTheDiskStalls()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("tur");
    QVERIFY(writeFile(path, kOld));
    editor::EditorDisk disk;
    QSignalSpy saved(&disk, &editor::EditorDisk::saved);
    int ticks = 0;
    int ticksAtSave = -1;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    QObject::connect(&disk, &editor::EditorDisk::saved, [&](int, const editor::SaveOutcome&) {
        ticksAtSave = ticks;
        QCOMPARE(QThread::currentThread(), qApp->thread());
    });
    timer.start(50);
    {
        const DiskFault fault(dir.path(), "fsync", 1500);
        disk.save(path, game("новый"), 7, editor::SaveOptions());
        QVERIFY(saved.wait(20000));
    }
    QCOMPARE(saved.count(), 1);
    QCOMPARE(saved.at(0).at(0).toInt(), 7);
    const auto outcome = saved.at(0).at(1).value<editor::SaveOutcome>();
    QVERIFY2(outcome.saved, qPrintable(outcome.error));
    QCOMPARE(fileBytes(path), editor::turBytes(game("новый")));
    // Two fsyncs of 1.5 s: some sixty ticks of 50 ms; ten leave room for a slow machine.
    QVERIFY2(ticksAtSave >= 10, qPrintable(QString::number(ticksAtSave)));
}

// Drafts asked for while one is being written on a slow disk: only the newest is written
// next. The disk allows two drafts' fsyncs (the file's and the folder's), then fails.
void EditorSaveTest::onlyTheNewestDraftIsWritten()
{
    const QString gameFile = QDir::current().absoluteFilePath("tur-coalesced");
    const editor::DraftStore store(gameFile);
    editor::EditorDisk disk;
    QSignalSpy failed(&disk, &editor::EditorDisk::draftFailed);
    {
        const DiskFault fault(editor::DraftStore::standardFolder(), "fsync", 300, 4, "EIO");
        disk.keepDraft(gameFile, game("1"));
        for (const char* tag : {"2", "3", "4", "5"})
            disk.keepDraft(gameFile, game(tag));
        QTRY_COMPARE_WITH_TIMEOUT(store.read(), std::optional<editor::Draft>(game("5")), 10000);
        // A third write would have failed by now, and its failure come back.
        QTest::qWait(1000);
    }
    QCOMPARE(failed.count(), 0);
    store.remove();
}

// A draft removed after a save, and another asked for after that, end as the last one asked.
void EditorSaveTest::draftsAndTheirRemovalKeepTheirOrder()
{
    const QString gameFile = QDir::current().absoluteFilePath("tur-ordered");
    const editor::DraftStore store(gameFile);
    {
        editor::EditorDisk disk;
        disk.keepDraft(gameFile, game("1"));
        disk.dropDraft(gameFile);
        disk.keepDraft(gameFile, game("2"));
    }
    QCOMPARE(store.read(), std::optional<editor::Draft>(game("2")));
    {
        editor::EditorDisk disk;
        disk.keepDraft(gameFile, game("3"));
        disk.dropDraft(gameFile);
    }
    QCOMPARE(store.read(), std::nullopt);
}

// The disk, ended while a slow draft is still to write, writes it before it goes.
void EditorSaveTest::theEndFinishesTheDraftAskedFor()
{
    const QString gameFile = QDir::current().absoluteFilePath("tur-ending");
    const editor::DraftStore store(gameFile);
    {
        const DiskFault fault(editor::DraftStore::standardFolder(), "fsync", 300);
        editor::EditorDisk disk;
        disk.keepDraft(gameFile, game("a"));
        disk.keepDraft(gameFile, game("b"));
    }
    QCOMPARE(store.read(), std::optional<editor::Draft>(game("b")));
    store.remove();
}

QTEST_MAIN(EditorSaveTest)
#include "test_editor_save.moc"
