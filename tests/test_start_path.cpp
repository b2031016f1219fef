// What the board does before its first frame: no image plugin loaded but the one its
// background needs, the style's icons the same when read late, and the work that waits for
// the first frame run once, after it.
#include "test_support.h"

#include "app/unread_icons_style.h"
#include "board/built_in_image.h"
#include "board/first_frame.h"
#include "board/form1.h"
#include "board/question_pictures.h"
#include "journal/digest_to_come.h"
#include "questions/module1.h"
#include "sound/pulse_sound.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QMenuBar>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// The files this process has mapped whose path holds `part`, by the path's rest from there.
QStringList mapped(const QByteArray& part)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return {QStringLiteral("(no maps)")};
    QStringList files;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const qsizetype at = line.indexOf(part);
        if (at < 0)
            continue;
        const QString name = QString::fromUtf8(line.mid(at + part.size()));
        if (!files.contains(name))
            files.append(name);
    }
    return files;
}

QStringList loadedImagePlugins() { return mapped("/imageformats/"); }

std::unique_ptr<QStyle> windowsStyle()
{
    return std::unique_ptr<QStyle>(QStyleFactory::create(QStringLiteral("Windows")));
}

// A widget that counts its paints.
class Counted : public QWidget {
  public:
    int paints = 0;

  protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

} // namespace

class StartPathTest : public QObject {
    Q_OBJECT
  private slots:
    void theBoardsStartLoadsOnlyTheJpegPlugin();
    void anIconReadLateIsTheBaseStylesIcon_data();
    void anIconReadLateIsTheBaseStylesIcon();
    void theWorkAfterTheFirstFrameRunsOnceAfterItsPaint();
    void aWindowNeverShownNeverRunsIt();
    void theDigestIsTheSameBegunOrNot();
    void theSoundLibraryIsOpenedWhenTheSoundStarts();
    void noPictureIsAskedForUntilReleased();
};

// Runs first, in a process that has loaded no image plugin yet. The window's menu bar asks
// its style for an icon as it is made; read at once, that icon would load every plugin.
void StartPathTest::theBoardsStartLoadsOnlyTheJpegPlugin()
{
    QCOMPARE(loadedImagePlugins(), QStringList());
    // A style set on a window is not its children's: the menu bar takes the application's.
    QApplication::setStyle(new UnreadIconsStyle(windowsStyle().release()));
    {
        QMainWindow window;
        window.menuBar()->addAction(QStringLiteral("ВЫХОД"));
        QCOMPARE(builtInImage(":/background.jpg", "jpeg").size(), QSize(800, 600));
        QCOMPARE(builtInImage(":/icon.png", "png").size(), QSize(32, 32));
        QCOMPARE(loadedImagePlugins(), QStringList{QStringLiteral("libqjpeg.so")});
    }
    // The check sees what it looks for: the style's own menu bar loads the others.
    QApplication::setStyle(windowsStyle().release());
    QMainWindow window;
    window.menuBar()->addAction(QStringLiteral("ВЫХОД"));
    QVERIFY2(loadedImagePlugins().size() > 1, qPrintable(loadedImagePlugins().join(' ')));
}

void StartPathTest::anIconReadLateIsTheBaseStylesIcon_data()
{
    QTest::addColumn<int>("which");
    QTest::newRow("the menu bar's overflow") << int(QStyle::SP_ToolBarHorizontalExtensionButton);
    QTest::newRow("a warning") << int(QStyle::SP_MessageBoxWarning);
    QTest::newRow("a question") << int(QStyle::SP_MessageBoxQuestion);
    QTest::newRow("a title bar's close") << int(QStyle::SP_TitleBarCloseButton);
}

void StartPathTest::anIconReadLateIsTheBaseStylesIcon()
{
    QFETCH(int, which);
    const auto pixmap = QStyle::StandardPixmap(which);
    const std::unique_ptr<QStyle> base = windowsStyle();
    UnreadIconsStyle late(windowsStyle().release());
    const QIcon expected = base->standardIcon(pixmap);
    const QIcon icon = late.standardIcon(pixmap, nullptr, nullptr);
    QVERIFY(!expected.isNull());
    QVERIFY(!icon.isNull());
    for (const int side : {16, 32, 48}) {
        QCOMPARE(icon.actualSize(QSize(side, side)), expected.actualSize(QSize(side, side)));
        QCOMPARE(icon.pixmap(side).toImage(), expected.pixmap(side).toImage());
    }
    QCOMPARE(icon.pixmap(16, QIcon::Disabled).toImage(),
             expected.pixmap(16, QIcon::Disabled).toImage());
}

void StartPathTest::theWorkAfterTheFirstFrameRunsOnceAfterItsPaint()
{
    Counted window;
    window.resize(200, 100);
    int runs = 0;
    int paintsBefore = -1;
    afterFirstFrame(&window, [&] {
        ++runs;
        paintsBefore = window.paints;
    });
    QCoreApplication::processEvents();
    QCOMPARE(runs, 0);
    window.show();
    QTRY_COMPARE(runs, 1);
    QCOMPARE(paintsBefore, 1);
    window.repaint();
    window.hide();
    window.show();
    QTRY_VERIFY(window.paints >= 3);
    QCoreApplication::processEvents();
    QCOMPARE(runs, 1);
}

void StartPathTest::aWindowNeverShownNeverRunsIt()
{
    int runs = 0;
    {
        Counted window;
        afterFirstFrame(&window, [&runs] { ++runs; });
        QCoreApplication::processEvents();
    }
    QCoreApplication::processEvents();
    QCOMPARE(runs, 0);
}

// The SHA-256 of "abc", as its standard gives it.
void StartPathTest::theDigestIsTheSameBegunOrNot()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("tur"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("abc");
    file.close();
    const QByteArray abc = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
    journal::DigestToCome begun(path);
    begun.begin();
    QCOMPARE(begun.take(), abc);
    journal::DigestToCome asked(path);
    QCOMPARE(asked.take(), abc);
    QCOMPARE(asked.take(), abc);
}

// Sounds asked for before the start wait for it; nothing of libpulse is mapped until then.
void StartPathTest::theSoundLibraryIsOpenedWhenTheSoundStarts()
{
    QCOMPARE(mapped("/libpulse"), QStringList());
    PulseSound sound(PulseSound::Start::Later);
    sound.prepare(QStringLiteral("tik"));
    sound.play(QStringLiteral("tik"));
    QCOMPARE(mapped("/libpulse"), QStringList());
    sound.start();
    QVERIFY(!mapped("/libpulse.so").isEmpty());
}

// Held, the board reads neither the open question nor its picture; released, it reads both,
// and the picture that is not there is a finding.
void StartPathTest::noPictureIsAskedForUntilReleased()
{
    QTemporaryDir folder;
    QDir::setCurrent(folder.path());
    QVERIFY(writeFile(folder.filePath(QStringLiteral("tur")), "Q1 [nowhere.png]\nA1\n"));
    QVERIFY(!Модуль1::LoadQuestions());
    RecordingSound sound;
    Form1 board(sound);
    board.pictures().hold();
    board.Show();
    QVERIFY(board.controls().click(control::number1));
    board.pictures().shelf().waitUntilSettled();
    QCoreApplication::processEvents();
    QCOMPARE(board.pictures().openQuestion(), 0);
    QCOMPARE(board.pictures().failure(PictureSide::Question), QString());
    board.pictures().release();
    QCOMPARE(board.pictures().openQuestion(), 1);
    board.pictures().shelf().waitUntilSettled();
    QTRY_VERIFY(!board.pictures().failure(PictureSide::Question).isEmpty());
}

QTEST_MAIN(StartPathTest)
#include "test_start_path.moc"
