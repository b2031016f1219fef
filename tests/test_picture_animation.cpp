// Animated pictures, made by ImageMagick and libwebp's img2webp: decoded by the picture child
// frame by frame with their delays and plays, within one picture's budget, and played on the
// board while their question is open.
#include "game_driver.h"
#include "test_support.h"

#include "board/board_canvas.h"
#include "board/picture_decoder.h"
#include "board/question_pictures.h"
#include "pictures/picture_decode.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

constexpr QSize kBox(120, 90);

// The colour at the middle of a picture.
QColor middleOf(const QImage& image)
{
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

} // namespace

class PictureAnimationTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void eachFrameComesWithItsDelay_data();
    void eachFrameComesWithItsDelay();
    void theChildSendsEveryFrame_data();
    void theChildSendsEveryFrame();
    void anAnimationCostsNoMoreThanOnePicture_data();
    void anAnimationCostsNoMoreThanOnePicture();
    void aHostileAnimationPlaysTheFramesThatFit_data();
    void aHostileAnimationPlaysTheFramesThatFit();
    void theBoardPlaysTheFramesWhileTheQuestionIsShown();

  private:
    bool run(const QString& commands);
    QByteArray bytesOf(const QString& name) const;
    QTemporaryDir dir_;
};

bool PictureAnimationTest::run(const QString& commands)
{
    QProcess shell;
    shell.setWorkingDirectory(dir_.path());
    shell.start(QStringLiteral("bash"), {QStringLiteral("-euc"), commands});
    if (!shell.waitForFinished(-1) || shell.exitCode() != 0) {
        qWarning().noquote() << commands << shell.readAllStandardError();
        return false;
    }
    return true;
}

QByteArray PictureAnimationTest::bytesOf(const QString& name) const
{
    QFile file(dir_.filePath(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void PictureAnimationTest::initTestCase()
{
    prepareApplication();
    QVERIFY(dir_.isValid());
    // Three frames of one colour each: red, green, blue. ImageMagick's delays are in hundredths
    // of a second, img2webp's in milliseconds; the last frame's is below what is believed.
    QVERIFY(run(QStringLiteral(
        "for c in red lime blue; do convert -size 160x120 xc:$c $c.png; done;"
        "convert -delay 10 red.png -delay 30 lime.png -delay 1 blue.png -loop 0 forever.gif;"
        "convert -delay 10 red.png -delay 30 lime.png -delay 1 blue.png -loop 3 thrice.gif;"
        "img2webp -loop 0 -lossless -d 100 red.png -d 300 lime.png -d 10 blue.png -o forever.webp;"
        "img2webp -loop 3 -lossless -d 100 red.png -d 300 lime.png -d 10 blue.png -o thrice.webp;"
        "convert red.png still.gif; img2webp -lossless red.png -o still.webp;"
        // Many frames, alternately red and blue: large ones, small ones, and more of them
        // than any animation may have.
        "frames() { for c in red blue; do convert -size $1 xc:$c $2-$c.png; done;"
        "  img2webp -lossless $(for n in $(seq $3); do echo $2-red.png $2-blue.png; done) -o "
        "$2.webp; };"
        "frames 400x300 large 15; frames 40x30 small 15; frames 8x6 long 160;"
        "convert -size 1000x1000 xc:red big-red.png; convert -size 1000x1000 xc:blue big-blue.png;"
        "convert -delay 10 big-red.png big-blue.png -duplicate 39,0--1 -loop 0 huge.gif;"
        "img2webp -loop 0 -lossless -d 100 $(for n in $(seq 40); do echo big-red.png "
        "big-blue.png; done) -o huge.webp")));
}

void PictureAnimationTest::eachFrameComesWithItsDelay_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("plays");
    QTest::newRow("GIF for ever") << QStringLiteral("forever.gif") << 0;
    QTest::newRow("GIF played three times") << QStringLiteral("thrice.gif") << 3;
    QTest::newRow("WebP for ever") << QStringLiteral("forever.webp") << 0;
    QTest::newRow("WebP played three times") << QStringLiteral("thrice.webp") << 3;
}

// The frames in their order, each scaled to the box, shown for its own delay; a delay below
// 20 ms is shown for 100 ms, as browsers do.
void PictureAnimationTest::eachFrameComesWithItsDelay()
{
    QFETCH(QString, name);
    QFETCH(int, plays);
    const QByteArray bytes = bytesOf(name);
    const std::optional<PictureKind> kind = kindOfContent(bytes);
    QVERIFY(kind);
    const pictures::Decoded decoded = pictures::decode(bytes, *kind, kBox);
    const auto* animation = std::get_if<pictures::Animation>(&decoded);
    QVERIFY(animation);
    QCOMPARE(animation->delays, (std::vector<int>{100, 300, 100}));
    QCOMPARE(animation->plays, plays);
    QCOMPARE(animation->frames.size(), std::size_t(3));
    const QColor colours[] = {QColor(255, 0, 0), QColor(0, 255, 0), QColor(0, 0, 255)};
    for (std::size_t n = 0; n < 3; ++n) {
        QCOMPARE(animation->frames[n].size(), kBox);
        QCOMPARE(middleOf(animation->frames[n]), colours[n]);
    }
}

void PictureAnimationTest::theChildSendsEveryFrame_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("frames");
    QTest::newRow("animated GIF") << QStringLiteral("forever.gif") << 3;
    QTest::newRow("animated WebP") << QStringLiteral("thrice.webp") << 3;
    QTest::newRow("still GIF") << QStringLiteral("still.gif") << 1;
    QTest::newRow("still WebP") << QStringLiteral("still.webp") << 1;
}

// Through the picture child and the pipe, as the board has them: every frame, each with its
// delay; a still picture stays one image.
void PictureAnimationTest::theChildSendsEveryFrame()
{
    QFETCH(QString, name);
    QFETCH(int, frames);
    const DecodedPicture picture = loadPicture(dir_.path(), name, kBox);
    const auto* failure = std::get_if<PictureFailure>(&picture);
    QVERIFY2(!failure, failure ? qPrintable(failure->detail) : "");
    const auto* animation = std::get_if<PictureAnimation>(&picture);
    QCOMPARE(animation ? int(animation->frames.size()) : 1, frames);
    QCOMPARE(stillOf(picture)->size(), kBox);
    QCOMPARE(middleOf(*stillOf(picture)), QColor(255, 0, 0));
    if (!animation)
        return;
    QCOMPARE(animation->delays, (std::vector<int>{100, 300, 100}));
    QCOMPARE(middleOf(animation->frames[1]), QColor(0, 255, 0));
    QCOMPARE(middleOf(animation->frames[2]), QColor(0, 0, 255));
}

namespace {

// Every frame of the animation is the colour it should be: red first, then blue, by turns.
bool takesTurns(const std::vector<QImage>& frames)
{
    for (std::size_t n = 0; n < frames.size(); ++n)
        if (middleOf(frames[n]) != (n % 2 ? QColor(0, 0, 255) : QColor(255, 0, 0)))
            return false;
    return true;
}

} // namespace

void PictureAnimationTest::anAnimationCostsNoMoreThanOnePicture_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("box");
    QTest::addColumn<qint64>("pixels");
    QTest::addColumn<int>("frames");
    QTest::addColumn<QSize>("made");
    // 30 frames of 400 × 300, each made 120 × 90: five fit in what decoding may cost.
    QTest::newRow("large frames") << QStringLiteral("large.webp") << kBox << qint64(5 * 400 * 300)
                                  << 5 << kBox;
    // 30 frames of 40 × 30 stay their size, drawn larger on the board: ten fit.
    QTest::newRow("small frames") << QStringLiteral("small.webp") << kBox << qint64(10 * 40 * 30)
                                  << 10 << QSize(40, 30);
    // 80 frames of 1000 × 1000 shown as large: 64 decoded would fit, the 16 million pixels the
    // board holds of an animation take 16.
    QTest::newRow("frames as large as shown") << QStringLiteral("huge.webp") << QSize(1000, 1000)
                                              << qint64(64'000'000) << 16 << QSize(1000, 1000);
    // 320 frames, each tiny: no more than 300.
    QTest::newRow("many frames") << QStringLiteral("long.webp") << kBox << qint64(64'000'000) << 300
                                 << QSize(8, 6);
}

// The frames of an animation together cost what one picture may: no more pixels decoded than
// one picture, no more made than the board holds of an animation, and no more than 300
// frames; the frames that fit are played, the picture never refused for the rest.
void PictureAnimationTest::anAnimationCostsNoMoreThanOnePicture()
{
    QFETCH(QString, name);
    QFETCH(QSize, box);
    QFETCH(qint64, pixels);
    QFETCH(int, frames);
    QFETCH(QSize, made);
    pictures::Limits limits;
    limits.pixels = pixels;
    const pictures::Decoded decoded =
        pictures::decode(bytesOf(name), PictureKind::Webp, box, limits);
    const auto* animation = std::get_if<pictures::Animation>(&decoded);
    QVERIFY(animation);
    QCOMPARE(int(animation->frames.size()), frames);
    QCOMPARE(int(animation->delays.size()), frames);
    QCOMPARE(animation->frames.back().size(), made);
    QVERIFY(takesTurns(animation->frames));
}

void PictureAnimationTest::aHostileAnimationPlaysTheFramesThatFit_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("GIF") << QStringLiteral("huge.gif");
    QTest::newRow("WebP") << QStringLiteral("huge.webp");
}

// 80 frames of a million pixels each, through the child with its own limits, shown at a
// quarter of their size: the 64 that one picture's 64 million pixels decode come, each as
// large as the box.
void PictureAnimationTest::aHostileAnimationPlaysTheFramesThatFit()
{
    QFETCH(QString, name);
    const DecodedPicture picture = loadPicture(dir_.path(), name, QSize(500, 500));
    const auto* failure = std::get_if<PictureFailure>(&picture);
    QVERIFY2(!failure, failure ? qPrintable(failure->detail) : "");
    const auto* animation = std::get_if<PictureAnimation>(&picture);
    QVERIFY(animation);
    QCOMPARE(int(animation->frames.size()), 64);
    QCOMPARE(animation->frames.back().size(), QSize(500, 500));
    QVERIFY(takesTurns(animation->frames));
}

// On the board the question's picture goes through its frames, the countdown figure drawn
// over each, until the picture leaves the board with the judgment.
void PictureAnimationTest::theBoardPlaysTheFramesWhileTheQuestionIsShown()
{
    QDir::setCurrent(dir_.path());
    QVERIFY(writeFile(dir_.filePath("tur"), "Q [forever.gif]\nA\n"));
    QVERIFY(!Модуль1::LoadQuestions());
    RecordingSound sound;
    Form1 board(sound);
    board.Show();
    BoardCanvas* canvas = board.controls().window()->canvas();
    QVERIFY(board.controls().click(control::number1));
    board.pictures().shelf().waitUntilSettled();
    // 160 × 120 fitted to the area's 760 × 328: 437 × 328, centred; the figure is in its middle.
    const QRect picture(8 + (760 - 437) / 2, 8, 437, 328);
    const QPoint side(picture.left() + 20, picture.center().y());
    const QLabel* figure = boardChild<QLabel>(board, control::countdownFigure);
    QVERIFY(figure && figure->isVisible() && picture.contains(figure->geometry()));
    const auto grabbed = [&] {
        return canvas->grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    // The first frame as it arrived (no event has been handled since, so none has played on),
    // the countdown's first figure drawn over it: not all of the figure's place is the frame's
    // colour.
    board.Timer1_Timer();
    QVERIFY(!figure->text().isEmpty());
    const QImage first = grabbed();
    QCOMPARE(first.pixelColor(side), QColor(255, 0, 0));
    int figurePixels = 0;
    const QRect place = figure->geometry();
    for (int y = place.top(); y <= place.bottom(); ++y)
        for (int x = place.left(); x <= place.right(); ++x)
            figurePixels += int(first.pixelColor(x, y) != QColor(255, 0, 0));
    QVERIFY(figurePixels > 0);
    // It plays for ever: a frame a busy machine let pass unseen comes again.
    for (const QColor& colour : {QColor(0, 255, 0), QColor(0, 0, 255), QColor(255, 0, 0)})
        QTRY_VERIFY_WITH_TIMEOUT(grabbed().pixelColor(side) == colour, 30000);
    QVERIFY(board.pictures().playing());
    for (int tick = 0; tick < 10 && !board.controls().isShown(control::showAnswer); ++tick)
        board.Timer1_Timer();
    QVERIFY(board.controls().click(control::showAnswer));
    QVERIFY(board.controls().click(control::judgeTeam1));
    QVERIFY(!canvas->showsQuestionPicture());
    QVERIFY(!board.pictures().playing());
}

QTEST_MAIN(PictureAnimationTest)
#include "test_picture_animation.moc"
