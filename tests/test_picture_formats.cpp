// Pictures of each format a teacher has, made by the programs that write them from
// ImageMagick's own photo, decoded by the board's picture child and compared with a reference
// rendering: GIF, BMP, TIFF, JFIF, HEIC, AVIF, SVGZ, a phone's JPEG with data after its image,
// a 16-bit PNG with a transparent colour, and pictures whose names say another kind.
#include "shell_commands.h"
#include "test_support.h"

#include "board/picture_decoder.h"
#include "check/question_check.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

constexpr QSize kSize(140, 92);

// The mean difference of two pictures of one size, premultiplied, over all four channels.
double meanDifference(const QImage& a, const QImage& b)
{
    const QImage left = a.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage right = b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    double sum = 0;
    for (int y = 0; y < left.height(); ++y)
        for (int x = 0; x < left.width(); ++x) {
            const QRgb p = left.pixel(x, y);
            const QRgb q = right.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                   std::abs(qBlue(p) - qBlue(q)) + std::abs(qAlpha(p) - qAlpha(q));
        }
    return sum / (4.0 * left.width() * left.height());
}

} // namespace

class PictureFormatsTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void eachFormatIsShownAsItsReference_data();
    void eachFormatIsShownAsItsReference();
    void theCheckNamesTheKindAPictureReallyIs();
    void aLinkOutOfTheFolderIsNeverFollowed_data();
    void aLinkOutOfTheFolderIsNeverFollowed();

  private:
    bool run(const QString& commands);
    QTemporaryDir dir_;
};

bool PictureFormatsTest::run(const QString& commands) { return runShell(dir_.path(), commands); }

void PictureFormatsTest::initTestCase()
{
    QVERIFY(dir_.isValid());
    // ImageMagick's built-in photo of a rose, at the size the pictures are shown.
    QVERIFY(run(QStringLiteral("convert rose: -resize %1x%2! rose.png")
                    .arg(kSize.width())
                    .arg(kSize.height())));
}

void PictureFormatsTest::eachFormatIsShownAsItsReference_data()
{
    QTest::addColumn<QString>("make");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reference");
    QTest::addColumn<double>("tolerance");
    const auto row = [](const char* make, const char* name, const char* reference,
                        double tolerance) {
        QTest::newRow(name) << QString::fromLatin1(make) << QString::fromLatin1(name)
                            << QString::fromLatin1(reference) << tolerance;
    };
    // GIF's 256 colours dither the photo.
    row("convert rose.png rose.gif", "rose.gif", "rose.png", 12);
    row("convert rose.png rose.bmp", "rose.bmp", "rose.png", 0.5);
    row("convert rose.png BMP3:paint.bmp", "paint.bmp", "rose.png", 0.5);
    row("convert rose.png -compress lzw rose.tif", "rose.tif", "rose.png", 0.5);
    row("convert rose.png -quality 92 jpg:rose.jfif", "rose.jfif", "rose.png", 5);
    row("heif-enc -q 90 rose.png -o rose.heic", "rose.heic", "rose.png", 6);
    row("heif-enc -A -q 90 rose.png -o rose.avif", "rose.avif", "rose.png", 6);
    // A phone's photo and what the phone appends after its image: here the stream of a second
    // picture, cut off inside its scan.
    row("convert rose.png -quality 92 photo.jpg; convert rose: -resize 400% -quality 80 clip.jpg;"
        "{ cat photo.jpg; head -c 6000 clip.jpg; } > phone.jpg",
        "phone.jpg", "rose.png", 5);
    row("cwebp -quiet -q 90 rose.png -o webp.jpg", "webp.jpg", "rose.png", 5);
    row("cp rose.png png.jpg", "png.jpg", "rose.png", 0.5);
    // A sign on a transparent ground, 16 bits a channel with one colour transparent, against
    // ImageMagick's own reading of it.
    row("convert -size 140x92 xc:red -fill white -draw 'rectangle 0,0 69,91' -transparent white "
        "-define png:bit-depth=16 -define png:color-type=2 PNG48:sign16.png;"
        "convert sign16.png PNG32:sign16-reference.png",
        "sign16.png", "sign16-reference.png", 0.5);
    row("printf '%s' \"<svg xmlns='http://www.w3.org/2000/svg' width='70' height='46'>"
        "<rect width='70' height='46' fill='#2a6'/><circle cx='35' cy='23' r='18' fill='#fd0'/>"
        "</svg>\" > drawing.svg; gzip -c drawing.svg > drawing.svgz;"
        "rsvg-convert -w 140 -h 92 drawing.svg -o drawing-reference.png",
        "drawing.svgz", "drawing-reference.png", 1);
    // As Illustrator writes its header, and as draw.io ends its drawings with a help link;
    // librsvg's own converter draws the reference.
    row("printf '%s' '<?xml version=\"1.0\"?><!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" "
        "\"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\" [ <!ENTITY ns_svg "
        "\"http://www.w3.org/2000/svg\"> <!ENTITY st0 \"fill:#C03;\"> ]>"
        "<svg xmlns=\"&ns_svg;\" width=\"70\" height=\"46\"><rect style=\"&st0;\" "
        "width=\"70\" height=\"23\"/></svg>' > illustrator.svg;"
        "rsvg-convert -w 140 -h 92 illustrator.svg -o illustrator-reference.png",
        "illustrator.svg", "illustrator-reference.png", 1);
    row("printf '%s' '<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"70\" height=\"46\">"
        "<rect width=\"70\" height=\"46\" fill=\"#36c\"/><switch><g/>"
        "<a transform=\"translate(0,-5)\" href=\"https://www.drawio.com/doc/faq/"
        "svg-export-text-problems\" target=\"_blank\"><text x=\"35\" y=\"40\" "
        "font-size=\"6\" text-anchor=\"middle\">Text is not SVG</text></a></switch></svg>'"
        " > drawio.svg; rsvg-convert -w 140 -h 92 drawio.svg -o drawio-reference.png",
        "drawio.svg", "drawio-reference.png", 1);
    // As Inkscape links a picture beside the drawing, and one in a folder below it (what
    // librsvg's converter reads of a drawing's links).
    row("mkdir -p znaki/photos; convert rose.png znaki/stop.png; convert rose.png "
        "znaki/photos/rose.jpg;"
        "printf '%s' '<svg xmlns=\"http://www.w3.org/2000/svg\" "
        "xmlns:xlink=\"http://www.w3.org/1999/xlink\" xmlns:sodipodi=\"http://sodipodi."
        "sourceforge.net/DTD/sodipodi-0.dtd\" width=\"70\" height=\"46\"><image "
        "xlink:href=\"stop.png\" sodipodi:absref=\"/home/teacher/znaki/stop.png\" "
        "width=\"35\" height=\"46\" preserveAspectRatio=\"none\"/><image href=\"photos/"
        "rose.jpg\" x=\"35\" width=\"35\" height=\"46\" preserveAspectRatio=\"none\"/></svg>'"
        " > znaki/linked.svg; rsvg-convert -w 140 -h 92 znaki/linked.svg -o linked-reference.png",
        "znaki/linked.svg", "linked-reference.png", 1);
}

void PictureFormatsTest::eachFormatIsShownAsItsReference()
{
    QFETCH(QString, make);
    QFETCH(QString, name);
    QFETCH(QString, reference);
    QFETCH(double, tolerance);
    QVERIFY(run(make));
    const DecodedPicture decoded = loadPicture(dir_.path(), name, kSize);
    if (const auto* failure = std::get_if<PictureFailure>(&decoded))
        QFAIL(qPrintable(describePictureFailure(*failure, name)));
    const QImage& shown = std::get<QImage>(decoded);
    const QImage expected(dir_.filePath(reference));
    QVERIFY(!expected.isNull());
    QCOMPARE(shown.size(), expected.size());
    const double difference = meanDifference(shown, expected);
    QVERIFY2(difference <= tolerance, qPrintable(QString::number(difference)));
}

void PictureFormatsTest::aLinkOutOfTheFolderIsNeverFollowed_data()
{
    QTest::addColumn<QString>("href");
    QTest::newRow("up and out of the game") << QStringLiteral("../../outside.png");
    QTest::newRow("a full path") << QStringLiteral("/tmp/outside.png");
    QTest::newRow("a file address") << QStringLiteral("file:///etc/passwd");
    QTest::newRow("a link in the folder to a picture outside it") << QStringLiteral("escape.png");
    QTest::newRow("a text named as a picture") << QStringLiteral("notes.png");
    QTest::newRow("a missing picture") << QStringLiteral("none.png");
}

// A drawing that links anything but a picture inside the game's folder is refused as one that
// reaches out of itself, and the board never reads what it links.
void PictureFormatsTest::aLinkOutOfTheFolderIsNeverFollowed()
{
    QFETCH(QString, href);
    QTemporaryDir outside;
    QVERIFY(run(QStringLiteral("mkdir -p game/znaki; convert rose.png '%1/outside.png';"
                               "ln -sf '%1/outside.png' game/znaki/escape.png;"
                               "echo text > game/znaki/notes.png;"
                               "printf '%s' \"<svg xmlns='http://www.w3.org/2000/svg' width='8' "
                               "height='8'><image href='%2' width='8' height='8'/></svg>\" "
                               "> game/znaki/sign.svg")
                    .arg(outside.path(), href)));
    const DecodedPicture decoded = loadPicture(dir_.filePath("game"), "znaki/sign.svg", kSize);
    QVERIFY(std::holds_alternative<PictureFailure>(decoded));
    QCOMPARE(std::get<PictureFailure>(decoded).fault, PictureFault::SvgExternal);
}

// A WebP and a PNG saved as .jpg are shown, and the check says what they are and what to
// rename them to; a JPEG named so is not remarked on.
void PictureFormatsTest::theCheckNamesTheKindAPictureReallyIs()
{
    QVERIFY(run(QStringLiteral(
        "cwebp -quiet rose.png -o sign.jpg; cp rose.png road.jpg; convert rose.png photo.jpeg;"
        "printf '%s\\n' 'Что за знак? [sign.jpg]' 'Стоп' 'А этот? [road.jpg]' 'Въезд' "
        "'Фото? [photo.jpeg]' 'Роза' > tur.txt")));
    const question_check::Result result = question_check::check(dir_.filePath("tur.txt"));
    QCOMPARE(result.pictures.size(), std::size_t(3));
    const QString report = question_check::report(result, dir_.filePath("tur.txt"));
    QVERIFY2(report.contains(QStringLiteral("на деле это WebP")) &&
                 report.contains(QStringLiteral("«sign.webp»")),
             qPrintable(report));
    QVERIFY2(report.contains(QStringLiteral("на деле это PNG")) &&
                 report.contains(QStringLiteral("«road.png»")),
             qPrintable(report));
    QCOMPARE(report.count(QStringLiteral("на деле")), 2);
}

QTEST_MAIN(PictureFormatsTest)
#include "test_picture_formats.moc"
