// The picture children as the board runs them: a child that crashes, overruns its processor
// time or hangs is ended and its picture is a finding; the board ends its children at once when
// it goes; one child for a file however many questions name it; the open question's pictures
// first; a picture that failed is tried again once its file changes; and the board's process
// itself never maps a decoder.
#include "disk_fault.h"
#include "hostile_pictures.h"
#include "test_support.h"

#include "board/picture_decoder.h"
#include "board/picture_job.h"
#include "board/picture_program.h"
#include "board/picture_shelf.h"
#include "check/question_check.h"
#include "editor/row_marks.h"
#include "editor/rows_model.h"
#include "questions/picture_wire.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QUndoStack>
#include <QtTest>

#include <fcntl.h>
#include <unistd.h>

Q_DECLARE_METATYPE(PictureKey)

namespace {

constexpr QSize kBox(320, 200);
// Long enough for a hostile child to be ended by the board's clock or by its own limit.
constexpr int kWaitMs = 30000;

// A PNG of one colour, made by ImageMagick: Qt's own writer would load every image format
// plugin into this process, which is to load none of them.
QByteArray png(QSize size, const char* colour)
{
    QProcess convert;
    convert.start(QStringLiteral("convert"),
                  {QStringLiteral("-size"),
                   QStringLiteral("%1x%2").arg(size.width()).arg(size.height()),
                   QStringLiteral("xc:%1").arg(QLatin1String(colour)), QStringLiteral("png:-")});
    if (!convert.waitForFinished(-1) || convert.exitCode() != 0)
        qFatal("ImageMagick's convert made no PNG");
    return convert.readAllStandardOutput();
}

// The picture children of this process now: children named as the program is, not yet reaped.
QStringList pictureChildren()
{
    QStringList children;
    const QByteArray self = QByteArray::number(::getpid());
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        // pid (comm) state ppid ...
        const QList<QByteArray> rest = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (line.contains("(triviada-pictur") && rest.size() > 1 && rest[1] == self &&
            rest[0] != "Z")
            children << pid;
    }
    return children;
}

int picturesChildren() { return int(pictureChildren().size()); }

// Whether the child waits in read() on its standard input.
bool readingItsInput(const QString& pid)
{
    QFile call(QStringLiteral("/proc/%1/syscall").arg(pid));
    return call.open(QIODevice::ReadOnly) && call.readAll().startsWith("0 0x0 ");
}

PictureShelf::Wanted wanted(int slot, const QString& name, bool now = false)
{
    return {{slot, PictureSide::Question}, name, now};
}

} // namespace

class PictureChildrenTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void aChildThatFailsIsEndedAndItsPictureAFinding_data();
    void aChildThatFailsIsEndedAndItsPictureAFinding();
    void aHungChildIsEndedByTheClock();
    void theShelfEndsItsChildrenAtOnceWhenItGoes();
    void aFileNamedOnManyLinesIsDecodedOnce();
    void theOpenQuestionsPictureStartsBeforeThoseAhead();
    void aPictureThatFailedIsTriedAgainWhenItsFileChanges_data();
    void aPictureThatFailedIsTriedAgainWhenItsFileChanges();
    void aFileSlowToOpenHoldsUpNothing();
    void theShelfGoesAtOnceWhileAFileIsBeingOpened();
    void theEditorsMarksEndTheirChildWhenTheyGo();
    void theBoardsProcessMapsNoDecoder();
    void aPictureProgramThatDoesNotStartIsAFinding();
    void aChildsAnswerIsCheckedBeforeItIsBelieved_data();
    void aChildsAnswerIsCheckedBeforeItIsBelieved();
    void aReasonCrossesTheWireAsItWasSent_data();
    void aReasonCrossesTheWireAsItWasSent();

  private:
    QTemporaryDir dir_;
};

void PictureChildrenTest::initTestCase()
{
    QVERIFY(dir_.isValid());
    QVERIFY2(diskFaultsWork(), "run with the disk fault shim preloaded");
    QVERIFY(writeFile(dir_.filePath("red.png"), png({400, 250}, "red")));
    QVERIFY(writeFile(dir_.filePath("convolution.svg"), hostile::convolutionSvg()));
    QVERIFY(writeFile(dir_.filePath("uses.svg"), hostile::useChainSvg()));
    QVERIFY(writeFile(dir_.filePath("letters.svg"), hostile::letterByLetterSvg()));
    for (const char* name : {"turbulence.svg", "turbulence2.svg", "turbulence3.svg"})
        QVERIFY(writeFile(dir_.filePath(QString::fromLatin1(name)), hostile::turbulenceSvg()));
}

void PictureChildrenTest::aChildThatFailsIsEndedAndItsPictureAFinding_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("why"); // one of these is in the finding
    QTest::newRow("the decoder aborts") << "convolution.svg" << QStringList{"SIGABRT"};
    // AddressSanitizer catches the overflow itself and ends the child with a status of its own.
#if defined(__SANITIZE_ADDRESS__)
    const QStringList overflow{"SIGSEGV", "закончился без ответа"};
#else
    const QStringList overflow{"SIGSEGV"};
#endif
    QTest::newRow("the decoder's stack runs out") << "uses.svg" << overflow;
    // Past the child's limit of address space the SVG library's allocation fails, and it
    // aborts, at about half its limit of processor time (or by the clock on a machine too busy
    // to give it that). Under AddressSanitizer the child has no such limit.
#if !defined(__SANITIZE_ADDRESS__)
    QTest::newRow("the decoder runs out of memory")
        << "letters.svg" << QStringList{"SIGABRT", "не закончился за 5 с"};
#endif
    // By its own limit of processor time, or by the clock on a machine too busy to give it one.
    QTest::newRow("the decoder computes for days")
        << "turbulence.svg" << QStringList{"процессора", "не закончился за 5 с"};
}

// The board lives through its children's faults: each is a finding named as the host reads it.
void PictureChildrenTest::aChildThatFailsIsEndedAndItsPictureAFinding()
{
    QFETCH(QString, name);
    QFETCH(QStringList, why);
    const DecodedPicture picture = loadPicture(dir_.path(), name, kBox);
    const auto* failure = std::get_if<PictureFailure>(&picture);
    QVERIFY(failure);
    QCOMPARE(failure->fault, PictureFault::DecodingEnded);
    const QString finding = describePictureFailure(*failure, name);
    QVERIFY2(finding.startsWith(QStringLiteral("не удалось показать картинку: «%1», ").arg(name)),
             qPrintable(finding));
    QVERIFY2(
        std::any_of(why.begin(), why.end(), [&](const QString& w) { return finding.contains(w); }),
        qPrintable(finding));
    // A good picture after it still decodes.
    const DecodedPicture good = loadPicture(dir_.path(), QStringLiteral("red.png"), kBox);
    QVERIFY(std::holds_alternative<QImage>(good));
    QCOMPARE(std::get<QImage>(good).size(), QSize(320, 200));
}

// A child that waits for input that never comes takes no processor time: the clock ends it.
// While it waits, it holds no file of the board's but its input, even one the board opened
// for its children to inherit.
void PictureChildrenTest::aHungChildIsEndedByTheClock()
{
    int ends[2];
    QVERIFY(::pipe2(ends, O_CLOEXEC) == 0);
    QVERIFY(writeFile(dir_.filePath("board-own.txt"), "journal"));
    const int inherited = ::open(QFile::encodeName(dir_.filePath("board-own.txt")), O_RDONLY);
    QVERIFY(inherited >= 0);
    std::optional<DecodedPicture> result;
    {
        PictureJob job(
            OpenedPicture{
                ends[0], PictureKind::Png, PictureKind::Png, QStringLiteral("pipe"), 0, 0, {}, {}},
            kBox, [&](DecodedPicture picture) { result = std::move(picture); });
        QTRY_COMPARE(picturesChildren(), 1);
        const QString child = pictureChildren().first();
        QTRY_VERIFY(readingItsInput(child));
        const QDir fds(QStringLiteral("/proc/%1/fd").arg(child));
        const QString own = QFileInfo(dir_.filePath("board-own.txt")).canonicalFilePath();
        for (const QString& fd : fds.entryList(QDir::Files | QDir::System))
            QVERIFY2(QFileInfo(fds.filePath(fd)).symLinkTarget() != own, qPrintable(fd));
        QTRY_VERIFY_WITH_TIMEOUT(result.has_value(), kWaitMs);
    }
    ::close(inherited);
    ::close(ends[1]);
    const auto* failure = std::get_if<PictureFailure>(&*result);
    QVERIFY(failure);
    QCOMPARE(failure->fault, PictureFault::DecodingEnded);
    QCOMPARE(failure->detail, QStringLiteral("её разбор не закончился за 5 с"));
}

// Three children busy computing are gone the moment the shelf is: nothing waits for them.
void PictureChildrenTest::theShelfEndsItsChildrenAtOnceWhenItGoes()
{
    QCOMPARE(picturesChildren(), 0);
    {
        PictureShelf shelf;
        shelf.want({wanted(2, "turbulence2.svg"), wanted(3, "turbulence3.svg")}, dir_.path(), kBox);
        shelf.want({wanted(1, "turbulence.svg", true), wanted(2, "turbulence2.svg"),
                    wanted(3, "turbulence3.svg")},
                   dir_.path(), kBox);
        QTRY_COMPARE(shelf.childrenStarted(), 3);
        QTRY_COMPARE(picturesChildren(), 3);
    }
    QCOMPARE(picturesChildren(), 0);
}

// One large picture named by all fourteen questions of two rounds, under two spellings: one
// child, fourteen pictures.
void PictureChildrenTest::aFileNamedOnManyLinesIsDecodedOnce()
{
    QVERIFY(writeFile(dir_.filePath("large.png"), png({2000, 2000}, "blue")));
    PictureShelf shelf;
    std::vector<PictureShelf::Wanted> all;
    for (int slot = 1; slot <= 14; ++slot)
        all.push_back(wanted(slot, slot % 2 ? "large.png" : "./large.png", slot == 1));
    shelf.want(all, dir_.path(), kBox);
    shelf.waitUntilSettled();
    QCOMPARE(shelf.childrenStarted(), 1);
    for (int slot = 1; slot <= 14; ++slot) {
        const QImage* image = shelf.image({slot, PictureSide::Question});
        QVERIFY(image);
        QCOMPARE(image->size(), QSize(200, 200));
        QCOMPARE(image->pixelColor(100, 100), QColor(Qt::blue));
    }
    // Asked again at the same size, nothing is decoded again.
    shelf.want(all, dir_.path(), kBox);
    QVERIFY(shelf.settled());
    QCOMPARE(shelf.childrenStarted(), 1);
}

// The children ahead take the slots in the order wanted; the open question's picture does not
// wait for them.
void PictureChildrenTest::theOpenQuestionsPictureStartsBeforeThoseAhead()
{
    PictureShelf shelf;
    QSignalSpy arrived(&shelf, &PictureShelf::arrived);
    shelf.want({wanted(1, "turbulence.svg"), wanted(2, "turbulence2.svg"), wanted(3, "red.png")},
               dir_.path(), kBox);
    QTRY_COMPARE(shelf.childrenStarted(), PictureShelf::kAtOnce);
    // Question 3 is opened while the two ahead still compute.
    shelf.want(
        {wanted(3, "red.png", true), wanted(1, "turbulence.svg"), wanted(2, "turbulence2.svg")},
        dir_.path(), kBox);
    QTRY_COMPARE(shelf.childrenStarted(), PictureShelf::kAtOnce + 1);
    QTRY_VERIFY_WITH_TIMEOUT(shelf.image({3, PictureSide::Question}), kWaitMs);
    QCOMPARE(arrived.first().first().value<PictureKey>(), (PictureKey{3, PictureSide::Question}));
}

void PictureChildrenTest::aPictureThatFailedIsTriedAgainWhenItsFileChanges_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QByteArray>("firstBytes");
    QTest::addColumn<QString>("then");
    QTest::addColumn<QByteArray>("thenBytes");
    const QByteArray lime = png({300, 300}, "lime");
    QTest::newRow("a picture still being copied in")
        << QStringLiteral("coming/coming.png") << QStringLiteral("coming/coming.png")
        << lime.left(lime.size() / 2) << QStringLiteral("coming/coming.png") << lime;
    // As Inkscape saves a drawing that links a picture beside it.
    QTest::newRow("a drawing whose linked picture is put beside it")
        << QStringLiteral("linking/sign.svg") << QStringLiteral("linking/sign.svg")
        << QByteArray("<svg xmlns='http://www.w3.org/2000/svg' "
                      "xmlns:xlink='http://www.w3.org/1999/xlink' width='40' height='40'>"
                      "<image xlink:href='sign.png' width='40' height='40'/></svg>")
        << QStringLiteral("linking/sign.png") << png({40, 40}, "lime");
}

// A picture that fails (cut short, or a drawing whose linked picture is not there yet) is
// shown once its file, or the file it links, is whole. A change next to it that leaves both as
// they were starts nothing.
void PictureChildrenTest::aPictureThatFailedIsTriedAgainWhenItsFileChanges()
{
    QFETCH(QString, name);
    QFETCH(QString, first);
    QFETCH(QByteArray, firstBytes);
    QFETCH(QString, then);
    QFETCH(QByteArray, thenBytes);
    QVERIFY(QDir(dir_.path()).mkpath(QFileInfo(first).path()));
    QVERIFY(writeFile(dir_.filePath(first), firstBytes));
    PictureShelf shelf;
    shelf.want({wanted(1, name, true)}, dir_.path(), kBox);
    shelf.waitUntilSettled();
    QVERIFY(shelf.failure({1, PictureSide::Question}));
    QCOMPARE(shelf.childrenStarted(), 1);
    QVERIFY(writeFile(dir_.filePath(QFileInfo(first).path() + "/unrelated.txt"), "x"));
    QCoreApplication::processEvents();
    QCOMPARE(shelf.childrenStarted(), 1);
    QVERIFY(writeFile(dir_.filePath(then), thenBytes));
    QTRY_VERIFY_WITH_TIMEOUT(shelf.image({1, PictureSide::Question}), kWaitMs);
    const QImage* image = shelf.image({1, PictureSide::Question});
    QCOMPARE(image->size(), QSize(200, 200));
    QCOMPARE(image->pixelColor(100, 100), QColor(0, 255, 0));
    QVERIFY(!shelf.failure({1, PictureSide::Question}));
    QCOMPARE(shelf.childrenStarted(), 2);
}

// Pictures decoded, and not one of the SVG library's libraries, nor the filter's, in this
// process. (Qt's own image format plugins are loaded by Qt for the icons of its styles, and are
// never given a question's picture.)
// A picture's file whose open takes seconds (a slow disk, a hung network mount) holds up a
// thread of its own: the window's thread goes on handling its events meanwhile.
void PictureChildrenTest::aFileSlowToOpenHoldsUpNothing()
{
    QVERIFY(writeFile(dir_.filePath("slow.png"), png({40, 25}, "blue")));
    int ticks = 0;
    QTimer timer;
    timer.setInterval(50);
    connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start();
    const DiskFault fault(dir_.filePath("slow.png"), "open", 1500);
    PictureShelf shelf;
    shelf.want({wanted(1, "slow.png", true)}, dir_.path(), kBox);
    const int ticksAtWant = ticks;
    shelf.waitUntilSettled();
    QVERIFY(shelf.image({1, PictureSide::Question}));
    QCOMPARE(shelf.image({1, PictureSide::Question})->pixelColor(10, 10), QColor(Qt::blue));
    // Some thirty ticks of 50 ms while the open waits; ten leave room for a slow machine.
    QVERIFY2(ticks - ticksAtWant >= 10, qPrintable(QString::number(ticks - ticksAtWant)));
}

// The shelf goes at once while a file's open still waits; nothing of it is heard after.
void PictureChildrenTest::theShelfGoesAtOnceWhileAFileIsBeingOpened()
{
    QVERIFY(writeFile(dir_.filePath("stuck.png"), png({40, 25}, "green")));
    const DiskFault fault(dir_.filePath("stuck.png"), "open", 20000);
    QElapsedTimer clock;
    clock.start();
    {
        PictureShelf shelf;
        shelf.want({wanted(1, "stuck.png", true)}, dir_.path(), kBox);
        QVERIFY(!shelf.settled());
        QCoreApplication::processEvents();
    }
    QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
}

// The editor's marks going (its window closed) end the child computing the picture they were
// checking, and wait for nothing.
void PictureChildrenTest::theEditorsMarksEndTheirChildWhenTheyGo()
{
    QCOMPARE(picturesChildren(), 0);
    QUndoStack undo;
    editor::RowsModel model(undo);
    model.reset({{QStringLiteral("Вопрос?"), QStringLiteral("Ответ"),
                  QStringLiteral("turbulence.svg"), QString()}});
    const question_check::Boards boards;
    QElapsedTimer clock;
    {
        editor::RowMarker marker(model, boards);
        marker.setFolder(dir_.path());
        marker.markRows();
        QVERIFY(model.marks(0).mark.contains(QStringLiteral("…")));
        QTRY_COMPARE(picturesChildren(), 1);
        clock.start();
    }
    QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(picturesChildren(), 0);
}

void PictureChildrenTest::theBoardsProcessMapsNoDecoder()
{
    QVERIFY(writeFile(dir_.filePath("plain.svg"),
                      "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'>"
                      "<text y='9'>A</text></svg>"));
    const QStringList names{"red.png", "plain.svg"};
    for (const DecodedPicture& picture : loadPictures(dir_.path(), names, kBox, 2))
        QVERIFY(std::holds_alternative<QImage>(picture));
    QFile maps(QStringLiteral("/proc/self/maps"));
    QVERIFY(maps.open(QIODevice::ReadOnly));
    const QList<QByteArray> mapped = maps.readAll().split('\n');
    for (const char* library :
         {"librsvg", "libcairo", "libpango", "libgdk_pixbuf", "libxml2", "libseccomp"})
        for (const QByteArray& line : mapped)
            QVERIFY2(!line.contains(library), line.constData());
}

// A board installed without its picture child shows its questions without their pictures and
// says why.
void PictureChildrenTest::aPictureProgramThatDoesNotStartIsAFinding()
{
    const QString program = picture_program::path();
    picture_program::use(dir_.filePath("no-such-program"));
    const DecodedPicture picture = loadPicture(dir_.path(), QStringLiteral("red.png"), kBox);
    PictureShelf shelf;
    shelf.want({wanted(1, "red.png", true)}, dir_.path(), kBox);
    shelf.waitUntilSettled();
    picture_program::use(program);
    const auto* failure = std::get_if<PictureFailure>(&picture);
    QVERIFY(failure);
    QCOMPARE(failure->fault, PictureFault::DecodingEnded);
    QVERIFY2(failure->detail.contains(QStringLiteral("не запускается")),
             qPrintable(failure->detail));
    QCOMPARE(shelf.failure({1, PictureSide::Question})->fault, PictureFault::DecodingEnded);
}

void PictureChildrenTest::aChildsAnswerIsCheckedBeforeItIsBelieved_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("believed");
    const auto pixels = [](QSize size, qsizetype words) {
        return picture_wire::encode(
            picture_wire::Pixels{size, false, QByteArray(words * 4, '\x7f'), {}, 0});
    };
    const QByteArray good = pixels({4, 3}, 12);
    QTest::newRow("pixels as asked") << good << true;
    QTest::newRow("a finding") << picture_wire::encode(
                                      PictureFailure{PictureFault::Undecodable, "x"})
                               << true;
    QTest::newRow("cut short") << good.left(good.size() - 1) << false;
    QTest::newRow("a byte more") << good + "x" << false;
    QTest::newRow("wider than the box") << pixels({kBox.width() + 1, 1}, kBox.width() + 1) << false;
    QTest::newRow("taller than the box")
        << pixels({1, kBox.height() + 1}, kBox.height() + 1) << false;
    QTest::newRow("no pixels") << pixels({0, 0}, 0) << false;
    const auto frames = [](std::vector<int> delays, int plays) {
        const qsizetype words = 12 * qsizetype(delays.size());
        return picture_wire::encode(
            picture_wire::Pixels{{4, 3}, false, QByteArray(words * 4, '\x7f'), delays, plays});
    };
    const QByteArray animation = frames({100, 20, 655350}, 0);
    QTest::newRow("an animation as asked") << animation << true;
    QTest::newRow("an animation cut short") << animation.left(animation.size() - 1) << false;
    QTest::newRow("a frame quicker than believed") << frames({100, 19}, 0) << false;
    QTest::newRow("a frame longer than a GIF keeps one") << frames({100, 655351}, 0) << false;
    QTest::newRow("more plays than a GIF has") << frames({100, 100}, 65537) << false;
    QTest::newRow("more frames than an animation has")
        << frames(std::vector<int>(301, 100), 0) << false;
    QTest::newRow("an animation of one frame") << frames({100}, 0) << false;
    QByteArray unknownFault = picture_wire::encode(PictureFailure{PictureFault::Undecodable, {}});
    unknownFault[8] = char(99);
    QTest::newRow("a fault there is none of") << unknownFault << false;
    QByteArray halfUnit = picture_wire::encode(PictureFailure{PictureFault::Undecodable, "x"});
    halfUnit[12] = char(1);
    QTest::newRow("half a code unit of reason") << halfUnit.left(halfUnit.size() - 1) << false;
    QByteArray otherMark = good;
    otherMark[0] = 'X';
    QTest::newRow("not its mark") << otherMark << false;
    QTest::newRow("nothing") << QByteArray() << false;
}

// A child is as hostile as the picture it read: its answer is taken only when it is whole,
// of the size asked for, and of what an answer may hold.
void PictureChildrenTest::aChildsAnswerIsCheckedBeforeItIsBelieved()
{
    QFETCH(QByteArray, reply);
    QFETCH(bool, believed);
    QCOMPARE(picture_wire::decode(reply, kBox).has_value(), believed);
}

void PictureChildrenTest::aReasonCrossesTheWireAsItWasSent_data()
{
    QTest::addColumn<QString>("reason");
    QTest::newRow("Russian") << QStringLiteral("нет такого элемента");
    QTest::newRow("a byte-order mark first") << QString(QChar(0xfeff)) + QStringLiteral("x");
    QTest::newRow("half a surrogate pair")
        << QStringLiteral("a") + QChar(0xd83d) + QStringLiteral("b");
    QTest::newRow("a lone low surrogate last") << QStringLiteral("a") + QChar(0xdc00);
    QTest::newRow("a nul inside") << QStringLiteral("a") + QChar(0) + QStringLiteral("b");
    QTest::newRow("empty") << QString();
}

// The reason the child gives is what the host reads, code unit for code unit, whatever the
// picture put into it.
void PictureChildrenTest::aReasonCrossesTheWireAsItWasSent()
{
    QFETCH(QString, reason);
    const std::optional<picture_wire::Reply> read = picture_wire::decode(
        picture_wire::encode(PictureFailure{PictureFault::Undecodable, reason}), kBox);
    QVERIFY(read && std::holds_alternative<PictureFailure>(*read));
    QCOMPARE(std::get<PictureFailure>(*read).detail.size(), reason.size());
    QVERIFY(std::get<PictureFailure>(*read).detail == reason);
}

QTEST_MAIN(PictureChildrenTest)
#include "test_picture_children.moc"
