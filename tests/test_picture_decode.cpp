// The picture child's own work, in this process: the SVG screen on the text as the parser
// reads it, the pictures an SVG holds counted against the limits, and the walls a child puts
// up around itself (tried in a process forked for each).
#include "test_support.h"

#include "pictures/child_sandbox.h"
#include "pictures/picture_decode.h"
#include "pictures/svg_embedded.h"
#include "pictures/svg_entities.h"
#include "pictures/svg_screen.h"

#include <QBuffer>
#include <QImageWriter>
#include <QStringEncoder>
#include <QtTest>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Feeds crafted SVG and PNG bytes to the screen, the entity expander and the decoder, and checks
// which fault comes back or what comes out. Table tests come in pairs: a slot ending in _data
// fills the rows, then the slot of the same name runs once for each row and fetches the columns by
// name. In the tables with an optional fault, an empty one means the input must pass. The resource
// limits and the system-call filter are tried only in forked processes, since they would otherwise
// bind the rest of the run, and the verdict comes back as an exit status.
Q_DECLARE_METATYPE(std::optional<PictureFault>)

namespace {

QByteArray svgWith(const QByteArray& inside)
{
    return "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' "
           "width='40' height='20'>" +
           inside + "</svg>";
}

// With `mark` false the bytes carry no byte order mark, so a reader has only the XML declaration
// and the pattern of the first bytes to go by.
QByteArray inEncoding(const QString& text, QStringConverter::Encoding encoding, bool mark)
{
    QStringEncoder encoder(encoding, mark ? QStringConverter::Flag::WriteBom
                                          : QStringConverter::Flag::Default);
    return encoder.encode(text);
}

// One flat colour compresses very well, so even 6000 × 6000 pixels make a small file: a row built
// on it meets the pixel limit, not the byte limit.
QByteArray pngOf(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "png").write(image);
    return bytes;
}

QByteArray dataUri(const char* type, const QByteArray& bytes)
{
    return "data:" + QByteArray(type) + ";base64," + bytes.toBase64();
}

// Runs `body` in a forked process and gives how it ended: its exit status, or minus the signal
// that ended it.
template <typename Body>
int inFork(Body body)
{
    // _exit leaves the child without running destructors or exit handlers, so it neither repeats
    // the parent's buffered test output nor removes the temporary folder. An exit status keeps
    // only eight bits, so `body` should return 0 to 255.
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(body());
    int status = 0;
    ::waitpid(pid, &status, 0);
    // The minus sign keeps the two endings apart: a child that returns 9 gives 9, one ended by
    // signal 9 gives -9.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

} // namespace

// The pairing goes by name alone: renaming a slot without its _data partner leaves its QFETCH with
// no table to read.
class PictureDecodeTest : public QObject {
    Q_OBJECT
  private slots:
    void theScreenReadsTheTextAsTheParserDoes_data();
    void theScreenReadsTheTextAsTheParserDoes();
    void picturesInsideAnSvgCountTogether_data();
    void picturesInsideAnSvgCountTogether();
    void bytesOfAnotherKindAreRefused();
    void internalEntitiesAreExpandedWithinABudget_data();
    void internalEntitiesAreExpandedWithinABudget();
    void aChildGetsNoMoreMemoryOrProcessorTime();
    void aFilteredChildOpensNoFileButTheFonts();

  private:
    QTemporaryDir dir_;
};

void PictureDecodeTest::theScreenReadsTheTextAsTheParserDoes_data()
{
    QTest::addColumn<QByteArray>("svg");
    QTest::addColumn<std::optional<PictureFault>>("fault");
    const std::optional<PictureFault> clean;
    const std::optional<PictureFault> external = PictureFault::SvgExternal;
    // Kept as a QString so the same drawing can be written out in several encodings below.
    const QString outward = QString::fromUtf8(svgWith("<image href='file:///etc/passwd'/>"));
    QTest::newRow("parts of itself and data")
        << svgWith("<rect id='a' fill='url(#g)'/><use href='#a'/><image "
                   "href='data:image/png;base64,AA'/>")
        << clean;
    QTest::newRow("a file named") << outward.toUtf8() << external;
    // In UTF-16 a zero byte follows each ASCII letter, so a search of the raw bytes for href would
    // find nothing. The text has to be decoded first.
    QTest::newRow("UTF-16 with its mark")
        << inEncoding(outward, QStringConverter::Utf16LE, true) << external;
    // The declaration is itself written in UTF-16, so the encoding must be recognised from the
    // bytes before its name can be read.
    QTest::newRow("UTF-16 big-endian, declared")
        << inEncoding(QStringLiteral("<?xml version='1.0' encoding='UTF-16BE'?>") + outward,
                      QStringConverter::Utf16BE, false)
        << external;
    QTest::newRow("UTF-32 with its mark")
        << inEncoding(outward, QStringConverter::Utf32BE, true) << external;
    // This drawing also names a file, yet the entity declaration is the fault expected: it is
    // reported ahead of the outward reference.
    QTest::newRow("entities in UTF-16")
        << inEncoding(QStringLiteral("<!DOCTYPE svg [<!ENTITY a 'b'>]>") + outward,
                      QStringConverter::Utf16LE, true)
        << std::optional<PictureFault>(PictureFault::SvgEntities);
    // The C++ literal gives one backslash. In CSS \69 is the character with hex code 69, an i, and
    // the m after it is no hex digit, so the escape ends there and the word reads @import.
    QTest::newRow("@import escaped in CSS")
        << svgWith("<style>@\\69mport 'http://example.org/a.css';</style>") << external;
    QTest::newRow("url( escaped in CSS")
        << svgWith("<style>rect { fill: \\75rl(http://example.org/a.svg#p) }</style>") << external;
    // A CSS escape takes at most six hex digits and swallows one blank after them, so this reads
    // url( with no gap.
    QTest::newRow("url( escaped to six digits and a blank")
        << svgWith("<style>rect { fill: \\000075 rl(http://example.org/a.svg#p) }</style>")
        << external;
    // Hex 75 is u and decimal 114 is r, so the parser hands CSS the word url( although the source
    // never spells it.
    QTest::newRow("url( as character references")
        << svgWith("<rect style='fill: &#x75;&#114;l(http://example.org/a.svg#p)'/>") << external;
    QTest::newRow("href as a character reference to a part of itself")
        << svgWith("<rect id='a'/><use href='&#35;a'/>") << clean;
    // This makes 400,000 characters. Searching from each url( to the end for its bracket would
    // take about 20 billion steps, so the scan has to stay linear. An unclosed url( still counts
    // as outward.
    QTest::newRow("url( 100000 times, never closed")
        << svgWith("<style>" + QByteArray("url(").repeated(100000) + "</style>") << external;
    QTest::newRow("href 100000 times, never given")
        << svgWith(QByteArray("<a href ").repeated(100000)) << clean;
    // draw.io ends its drawings with a help link on <a>: nothing draws it.
    QTest::newRow("a web link on <a>")
        << svgWith("<a href=\"https://www.drawio.com/doc/faq/svg-export-text-problems\" "
                   "target=\"_blank\"><text>Text is not SVG</text></a>")
        << clean;
    // The apostrophes in the comment and the text are not attribute quotes. Pairing them up would
    // swallow the tags between them. The prefixed name svg:a has to count as a link too.
    QTest::newRow("a web link on <svg:a> after a comment that quotes")
        << svgWith("<!-- don't --><text>It's</text><svg:a xlink:href='mailto:a@b.c'/>") << clean;
    // The same kind of address passes on <a> and is refused here: the allowance hangs on the
    // element, not on the scheme.
    QTest::newRow("a web link on an image")
        << svgWith("<image href='https://example.org/a.png'/>") << external;
    QTest::newRow("a file on <a>") << svgWith("<a href='file:///etc/passwd'/>") << external;
    // If references were resolved before the tags were told apart, the title would look like the
    // start of an <a>, and the image's address would pass as a link.
    QTest::newRow("<a written in an attribute of an image")
        << svgWith("<image title='&lt;a ' href='http://example.org/a.png'/>") << external;
    QTest::newRow("<a written in a text, then an image")
        << svgWith("<text>&lt;a </text><image href='http://example.org/a.png'/>") << external;
    // The bytes are plain ASCII, but the declared encoding decides: text that cannot be decoded is
    // refused before its references are judged.
    QTest::newRow("an encoding this program cannot read")
        << QByteArray("<?xml version='1.0' encoding='x-no-such'?>") + outward.toUtf8()
        << std::optional<PictureFault>(PictureFault::Undecodable);
}

// However the SVG writes a reference out of itself, the screen reads it as its parser would.
void PictureDecodeTest::theScreenReadsTheTextAsTheParserDoes()
{
    QFETCH(QByteArray, svg);
    QFETCH(std::optional<PictureFault>, fault);
    const std::optional<PictureFailure> refused = screenSvg(svg);
    // QCOMPARE leaves the slot when it fails, so `refused` is sure to hold a failure when it is
    // dereferenced below.
    QCOMPARE(refused.has_value(), fault.has_value());
    if (fault)
        QCOMPARE(refused->fault, *fault);
}

void PictureDecodeTest::internalEntitiesAreExpandedWithinABudget_data()
{
    QTest::addColumn<QByteArray>("svg");
    // Compared byte for byte: the DOCTYPE goes as a whole, the line breaks on either side of it
    // stay, and &amp; is left as a reference.
    QTest::addColumn<QByteArray>("expanded"); // empty where it is refused
    // Read only for refused rows; a row that expands still needs some value here.
    QTest::addColumn<PictureFault>("fault");
    // Declares an entity as ten references to another. With a as 'ha', b comes to 20 characters, c
    // to 200, and so on, tenfold at each step.
    const auto tens = [](char name, char of) {
        return "<!ENTITY " + QByteArray(1, name) + " '" +
               ("&" + QByteArray(1, of) + ";").repeated(10) + "'>";
    };
    // Illustrator's header: its namespaces as entities, used in attributes.
    QTest::newRow("Illustrator's namespaces")
        << QByteArray("<?xml version='1.0'?>\n<!DOCTYPE svg PUBLIC '-//W3C//DTD SVG 1.1//EN' "
                      "'http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd' [\n"
                      "\t<!ENTITY ns_svg \"http://www.w3.org/2000/svg\">\n"
                      "\t<!-- the drawing's own -->\n\t<!ENTITY st0 'fill:#F00;'>\n]>\n"
                      "<svg xmlns=\"&ns_svg;\" width='4' height='4'><rect style=\"&st0;\" "
                      "width='4' height='4'/>&amp;</svg>")
        << QByteArray("<?xml version='1.0'?>\n\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
                      "width='4' height='4'><rect style=\"fill:#F00;\" width='4' "
                      "height='4'/>&amp;</svg>")
        << PictureFault::SvgEntities;
    // Put in raw, the quote would end the attribute after a, so it must come out as &quot;.
    QTest::newRow("a quote in a value stays inside its attribute")
        << QByteArray("<!DOCTYPE svg [<!ENTITY q 'a\"b'>]><svg t=\"&q;\"/>")
        << QByteArray("<svg t=\"a&quot;b\"/>") << PictureFault::SvgEntities;
    // Ten to the sixth of 'ha' is 2 MB: over the budget, whatever the nesting allows.
    QTest::newRow("laughs over the budget")
        << "<!DOCTYPE svg [<!ENTITY a 'ha'>" + tens('b', 'a') + tens('c', 'b') + tens('d', 'c') +
               tens('e', 'd') + tens('f', 'e') + tens('g', 'f') + "]><svg>&g;</svg>"
        << QByteArray() << PictureFault::SvgEntities;
    QTest::newRow("an entity within itself")
        << QByteArray("<!DOCTYPE svg [<!ENTITY a 'x&a;'>]><svg>&a;</svg>") << QByteArray()
        << PictureFault::SvgEntities;
    // The entity is never used: declaring it is enough to be refused.
    QTest::newRow("a parameter entity") << QByteArray("<!DOCTYPE svg [<!ENTITY % p 'x'>]><svg/>")
                                        << QByteArray() << PictureFault::SvgEntities;
    // An attribute list can give an element values that stand nowhere in its tag, so it is
    // refused, not dropped.
    QTest::newRow("an attribute list")
        << QByteArray("<!DOCTYPE svg [<!ATTLIST svg a CDATA 'x'>]><svg/>") << QByteArray()
        << PictureFault::SvgEntities;
    // The one row here with another fault: an entity that points outside counts as an outward
    // reference.
    QTest::newRow("an entity that is a file")
        << QByteArray("<!DOCTYPE svg [<!ENTITY f SYSTEM 'file:///etc/passwd'>]><svg>&f;</svg>")
        << QByteArray() << PictureFault::SvgExternal;
}

void PictureDecodeTest::internalEntitiesAreExpandedWithinABudget()
{
    QFETCH(QByteArray, svg);
    QFETCH(QByteArray, expanded);
    QFETCH(PictureFault, fault);
    const std::variant<QByteArray, PictureFailure> out = pictures::expandEntities(svg);
    if (expanded.isEmpty()) {
        // Must come before std::get, which throws when the variant holds the other type.
        QVERIFY(std::holds_alternative<PictureFailure>(out));
        QCOMPARE(std::get<PictureFailure>(out).fault, fault);
        return;
    }
    QVERIFY(std::holds_alternative<QByteArray>(out));
    QCOMPARE(std::get<QByteArray>(out), expanded);
    // What comes out declares none: the screen takes it, and it draws.
    QVERIFY(!screenSvg(expanded).has_value());
}

void PictureDecodeTest::picturesInsideAnSvgCountTogether_data()
{
    QTest::addColumn<QByteArray>("svg");
    QTest::addColumn<std::optional<PictureFault>>("fault");
    // 6000 × 6000 is 36 million pixels: one is within the 64 million, two are not.
    const QByteArray large = dataUri("image/png", pngOf({6000, 6000}));
    const QByteArray one = svgWith("<image width='10' height='10' href='" + large + "'/>");
    // One picture by href and one by xlink:href, so both spellings have to be counted.
    const QByteArray two = svgWith("<image width='10' height='10' href='" + large +
                                   "'/><image width='10' height='10' xlink:href='" + large + "'/>");
    const std::optional<PictureFault> tooMany = PictureFault::TooManyPixels;
    QTest::newRow("one large picture") << one << std::optional<PictureFault>();
    QTest::newRow("two large pictures") << two << tooMany;
    // The second image is a whole SVG in base64 with a large picture of its own. The count must
    // carry on into it: 36 + 36 = 72 million.
    QTest::newRow("one in the drawing, one in an SVG inside it")
        << svgWith("<image width='10' height='10' href='" + large + "'/><image href='" +
                   dataUri("image/svg+xml", one) + "'/>")
        << tooMany;
    // The percent signs must be undone before the base64 is decoded, and url() in a style counts
    // just like an href.
    QTest::newRow("a picture in CSS, percent-encoded base64")
        << svgWith("<image href='" + large + "'/><rect style=\"fill: url('" +
                   QByteArray(large).replace("+", "%2B") + "')\"/>")
        << tooMany;
    // One unreadable picture fails the whole drawing; it is not left out.
    QTest::newRow("a picture of a kind no decoder here reads")
        << svgWith("<image href='data:image/x-unknown;base64,AAAAAAAA'/>")
        << std::optional<PictureFault>(PictureFault::Undecodable);
}

// The pictures inside an SVG are decoded at their own size whatever size they are drawn at:
// their pixels count together against the limit of one picture.
void PictureDecodeTest::picturesInsideAnSvgCountTogether()
{
    QFETCH(QByteArray, svg);
    QFETCH(std::optional<PictureFault>, fault);
    // Asks for the size svgWith declares, so a drawing that passes comes back at exactly 40 × 20.
    const pictures::Decoded decoded = pictures::decode(svg, PictureKind::Svg, QSize(40, 20));
    const auto* failure = std::get_if<PictureFailure>(&decoded);
    QCOMPARE(failure != nullptr, fault.has_value());
    if (fault)
        QCOMPARE(failure->fault, *fault);
    else
        QCOMPARE(std::get<QImage>(decoded).size(), QSize(40, 20));
}

void PictureDecodeTest::bytesOfAnotherKindAreRefused()
{
    const QByteArray png = pngOf({20, 10});
    QCOMPARE(std::get<PictureFailure>(pictures::decode(png, PictureKind::Svg, {40, 40})).fault,
             PictureFault::WrongKind);
    QCOMPARE(std::get<PictureFailure>(pictures::decode({}, PictureKind::Png, {40, 40})).fault,
             PictureFault::Empty);
    // One byte less than the file has, with the pixel limit left as it is, so only the byte count
    // can refuse it.
    const pictures::Limits small{png.size() - 1, kMaxPixels};
    QCOMPARE(
        std::get<PictureFailure>(pictures::decode(png, PictureKind::Png, {40, 40}, small)).fault,
        PictureFault::TooLarge);
    // 20 × 10 is enlarged to fit the 40 × 40 box with its shape kept: the factor is the smaller of
    // 40/20 and 40/10, so 2.
    QCOMPARE(std::get<QImage>(pictures::decode(png, PictureKind::Png, {40, 40})).size(),
             QSize(40, 20));
}

// Two gigabytes of address space and four seconds of processor time, whatever the picture.
void PictureDecodeTest::aChildGetsNoMoreMemoryOrProcessorTime()
{
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("AddressSanitizer's shadow memory needs the address space limited here");
#endif
    QCOMPARE(inFork([] {
                 child_sandbox::limitResources();
                 // 3 GB asked for at once, and 3 GB a megabyte at a time.
                 if (std::malloc(std::size_t(3) << 30))
                     return 1;
                 // Nothing is freed, so the total climbs towards 3 GB. No single megabyte is too
                 // much by itself; only a limit on the sum makes calloc fail, and that failure is
                 // the good ending.
                 for (int k = 0; k < 3 * 1024; ++k)
                     if (!std::calloc(1, 1 << 20))
                         return 0;
                 return 2;
             }),
             0);
    // Volatile makes each addition a real effect. Without it the compiler may assume that the
    // endless loop ends, and remove it.
    volatile unsigned long spin = 0;
    QCOMPARE(inFork([&spin] {
                 child_sandbox::limitResources();
                 for (;;)
                     spin = spin + 1;
                 // Never reached, but it gives the lambda the int result that inFork passes to
                 // _exit.
                 return 0;
             }),
             -SIGXCPU);
}

// Under the filter: the fonts' folder may be read and nothing else opened; no socket, no
// process; threads still run.
void PictureDecodeTest::aFilteredChildOpensNoFileButTheFonts()
{
    QVERIFY(dir_.isValid());
    const QString fonts = dir_.filePath("fonts");
    QVERIFY(QDir().mkpath(fonts));
    QVERIFY(writeFile(fonts + "/a.ttf", "font"));
    QVERIFY(writeFile(dir_.filePath("secret.txt"), "secret"));
    const QByteArray font = QFile::encodeName(fonts + "/a.ttf");
    const QByteArray secret = QFile::encodeName(dir_.filePath("secret.txt"));
    // Lies inside the readable folder and does not exist yet, so it shows that reading is allowed
    // there but creating is not.
    const QByteArray made = QFile::encodeName(fonts + "/made.txt");
    const int walls = inFork([&] {
        // 100 lies above 63, the sum of all the bits below, so it cannot be mistaken for a broken
        // wall.
        if (!child_sandbox::readOnlyBeneath({fonts}) || !child_sandbox::filterSystemCalls(true))
            return 100;
        // One bit for each wall, so a failure names them all at once: 10 means the secret file
        // opened (2) and a socket was made (8).
        int broken = 0;
        if (::open(font.constData(), O_RDONLY | O_CLOEXEC) < 0)
            broken |= 1;
        if (::open(secret.constData(), O_RDONLY | O_CLOEXEC) >= 0)
            broken |= 2;
        if (::open(made.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600) >= 0)
            broken |= 4;
        if (::socket(AF_INET, SOCK_STREAM, 0) >= 0 || ::socket(AF_UNIX, SOCK_STREAM, 0) >= 0)
            broken |= 8;
        // Threads and processes both start through the clone family of system calls, so the filter
        // has to tell them apart: this must fail and the thread below must run.
        if (::fork() >= 0)
            broken |= 16;
        bool ran = false;
        // join() makes the thread's write to `ran` visible before it is read.
        std::thread([&ran] { ran = true; }).join();
        if (!ran)
            broken |= 32;
        return broken;
    });
    if (walls == 100)
        QSKIP("this kernel has neither Landlock nor a system-call filter for this process");
    QCOMPARE(walls, 0);
    // Looked up from the parent, which has no filter: the refused open must not have left an empty
    // file behind.
    QVERIFY(!QFile::exists(QFile::decodeName(made)));
    // Without the fonts' folder, nothing at all is opened.
    QCOMPARE(inFork([&] {
                 // A fresh fork, since the first child's walls ended with it. The folder rule is
                 // not set here, so the filter alone must refuse the font that could be opened
                 // before.
                 if (!child_sandbox::filterSystemCalls(false))
                     return 100;
                 return ::open(font.constData(), O_RDONLY | O_CLOEXEC) < 0 ? 0 : 1;
             }),
             0);
}

// The class with Q_OBJECT lives in this source file, so the generated moc code has to be included
// after it.
QTEST_MAIN(PictureDecodeTest)
#include "test_picture_decode.moc"
