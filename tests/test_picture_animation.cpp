// Animated pictures, made by ImageMagick and libwebp's img2webp: decoded by the picture child
// frame by frame with their delays and plays, within one picture's budget, and played on the
// board while their question is open.
#include "game_driver.h"
#include "test_support.h"

#include "board/board_canvas.h"
#include "board/picture_decoder.h"
#include "board/question_pictures.h"
#include "pictures/picture_decode.h"

#include <QFile>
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
        "convert red.png still.gif; img2webp -lossless red.png -o still.webp")));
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

QTEST_MAIN(PictureAnimationTest)
#include "test_picture_animation.moc"
