// The question pictures on screens of different scales: the board and the console each ask for
// their copies in the device pixels of the screen they are on, and ask again when they move to
// a screen of another scale. Qt's offscreen platform with a laptop at scale 2 and a projector
// at scale 1.
#include "test_support.h"

#include "board/board_canvas.h"
#include "board/question_pictures.h"
#include "board/ratio_watch.h"
#include "console/console_pictures.h"
#include "console/host_console.h"

#include <QBuffer>
#include <QDir>
#include <QImageWriter>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QtTest>

namespace {

constexpr QRect kLaptop(0, 0, 2560, 1600);
constexpr QRect kProjector(2560, 0, 1920, 1080);

// 200 × 100, in two colours, so that the copies' sizes tell how they were fitted.
QByteArray widePng()
{
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(QColor(255, 0, 0));
    QPainter(&image).fillRect(100, 0, 100, 100, QColor(0, 0, 255));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "png").write(image);
    return bytes;
}

QScreen* screenNamed(const QString& name)
{
    for (QScreen* screen : QGuiApplication::screens())
        if (screen->name() == name)
            return screen;
    qFatal("no screen %s", qPrintable(name));
}

// A window put on a screen, as a window manager or the host does, its size in logical pixels
// kept; Qt's offscreen platform would keep it in device pixels.
void moveTo(QWidget& window, QScreen* screen)
{
    const QSize size = window.size();
    window.windowHandle()->setScreen(screen);
    window.move(screen->geometry().topLeft() + QPoint(20, 20));
    QCoreApplication::processEvents();
    window.resize(size);
}

} // namespace

class PictureScaleTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void eachWindowHasCopiesAtItsScreensPixels_data();
    void eachWindowHasCopiesAtItsScreensPixels();
    void aRatioWatchTellsOfEachNewScaleOnce();

  private:
    QTemporaryDir dir_;
};

void PictureScaleTest::initTestCase()
{
    prepareApplication();
    QVERIFY(dir_.isValid());
    QCOMPARE(screenNamed("Laptop")->devicePixelRatio(), 2.0);
    QCOMPARE(screenNamed("Projector")->devicePixelRatio(), 1.0);
    QVERIFY(writeFile(dir_.filePath("wide.png"), widePng()));
    QVERIFY(writeFile(dir_.filePath("tur"), "Q [wide.png]\nA\n"));
}

void PictureScaleTest::eachWindowHasCopiesAtItsScreensPixels_data()
{
    QTest::addColumn<QString>("boardScreen");
    QTest::addColumn<QString>("consoleScreen");
    QTest::newRow("board on the projector, console on the laptop")
        << QStringLiteral("Projector") << QStringLiteral("Laptop");
    QTest::newRow("board on the laptop, console on the projector")
        << QStringLiteral("Laptop") << QStringLiteral("Projector");
}

// The wide picture fills the board's picture area, 760 × 328 at the designed size, by its
// height, and the console's 360 × 200 by its width: in device pixels, twice that on the
// laptop. Then the two windows change screens, and the copies follow.
void PictureScaleTest::eachWindowHasCopiesAtItsScreensPixels()
{
    QFETCH(QString, boardScreen);
    QFETCH(QString, consoleScreen);
    QDir::setCurrent(dir_.path());
    QVERIFY(!Модуль1::LoadQuestions());
    RecordingSound sound;
    Form1 board(sound);
    board.Show();
    BoardWindow* boardWindow = board.controls().window();
    HostConsole console(board);
    console.show();
    auto* pictures = console.findChild<ConsolePictures*>(QStringLiteral("pictures"));
    QVERIFY(pictures);
    auto* consolePicture = console.findChild<QLabel*>(QStringLiteral("questionPicture"));
    QVERIFY(consolePicture);
    QVERIFY(board.controls().click(control::number1));

    const auto place = [&](const QString& boardOn, const QString& consoleOn) {
        moveTo(*boardWindow, screenNamed(boardOn));
        moveTo(console, screenNamed(consoleOn));
    };
    // The sizes of the board's copy and of the console's in device pixels, once both are made
    // for the screens the windows are on.
    const auto copies = [&](int boardScale, int consoleScale) {
        const QSize boardWants(656 * boardScale, 328 * boardScale);
        const QSize consoleWants(360 * consoleScale, 180 * consoleScale);
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                board.pictures().shelf().waitUntilSettled();
                pictures->shelf().waitUntilSettled();
                const QImage* image = board.pictures().image(PictureSide::Question);
                return image && image->size() == boardWants &&
                       consolePicture->pixmap().size() == consoleWants;
            }(),
            60000);
        QCOMPARE(boardWindow->canvas()->pictureBox(), QSize(760, 328) * boardScale);
        QCOMPARE(consolePicture->pixmap().devicePixelRatio(), qreal(consoleScale));
    };
    const auto scaleOf = [](const QString& screen) {
        return screenNamed(screen)->devicePixelRatio();
    };

    place(boardScreen, consoleScreen);
    copies(int(scaleOf(boardScreen)), int(scaleOf(consoleScreen)));
    place(consoleScreen, boardScreen);
    copies(int(scaleOf(consoleScreen)), int(scaleOf(boardScreen)));
}

// The watch tells of a move to a screen of another scale, once, after the move; a move on a
// screen of the same scale and a repaint are not news.
void PictureScaleTest::aRatioWatchTellsOfEachNewScaleOnce()
{
    QWidget window;
    window.resize(300, 200);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    int told = 0;
    qreal ratioTold = 0;
    new RatioWatch(window, [&] {
        ++told;
        ratioTold = window.devicePixelRatioF();
    });
    const auto tells = [&](const char* screen, int times, qreal ratio) {
        moveTo(window, screenNamed(screen));
        window.repaint();
        QCoreApplication::processEvents();
        QCOMPARE(told, times);
        QCOMPARE(ratioTold, ratio);
    };
    tells("Projector", 1, 1.0);
    tells("Projector", 1, 1.0);
    tells("Laptop", 2, 2.0);
}

int main(int argc, char** argv)
{
    QTemporaryDir dir;
    if (!dir.isValid())
        qFatal("no temporary folder");
    useOffscreenScreens(dir, {{"Laptop", kLaptop, 2}, {"Projector", kProjector, 1}});
    QApplication app(argc, argv);
    PictureScaleTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_picture_scale.moc"
