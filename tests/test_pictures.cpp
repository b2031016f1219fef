// The pictures a question file names: how a line names one, the bank that keeps the names,
// the safe reading of picture files and the board's decoder, --check's findings for bad
// pictures, and the board that plays on without them.
#include "game_driver.h"
#include "test_support.h"

#include "board/board_canvas.h"
#include "board/board_window.h"
#include "board/layout.h"
#include "board/picture_decoder.h"
#include "board/question_pictures.h"
#include "check/question_check.h"
#include "console/console_pictures.h"
#include "console/host_console.h"
#include "questions/picture_file.h"
#include "questions/picture_naming.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QStringEncoder>
#include <QtTest>

// Follows a picture named in a question file from the bracketed name in a line, through the bank
// and the decoder, to what the board and the host's console show. The set-up fills one temporary
// folder with good and bad pictures, and the later tests share it. Tests that play a game write
// their own question file there, make the folder current, load the questions and only then build
// the board. Decoding runs apart from the clicks, so a test waits for the shelf to settle and lets
// events through before it looks at the result.
Q_DECLARE_METATYPE(PictureFault)
Q_DECLARE_METATYPE(PictureKind)

namespace {

// Four blocks of known colours, so that where a picture lands and which way up can be read.
QImage colourBlocks(QSize size)
{
    // A new QImage holds undefined pixels, so the four blocks must cover all of it. RGB32 has no
    // transparency to confuse a colour comparison.
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    // Halves round down and the right and lower blocks take the rest, so an odd size leaves no
    // unpainted strip. For 200 × 100, w is 100 and h is 50, so red covers x 0 to 99 and y 0 to 49.
    const int w = size.width() / 2;
    const int h = size.height() / 2;
    painter.fillRect(0, 0, w, h, QColor(255, 0, 0));
    painter.fillRect(w, 0, size.width() - w, h, QColor(0, 255, 0));
    painter.fillRect(0, h, w, size.height() - h, QColor(0, 0, 255));
    painter.fillRect(w, h, size.width() - w, size.height() - h, QColor(255, 255, 0));
    return image;
}

// Encodes in memory, so that a test can cut the bytes short before they reach a file.
QByteArray encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    // High quality keeps the block colours close to pure in the lossy formats; the tests that read
    // them back still allow a margin.
    writer.setQuality(95);
    // qFatal ends the whole run. A Qt without a writer for the format, such as webp, which comes
    // as a separate plugin, stops here instead of leaving an empty file for a later test to trip
    // over.
    if (!writer.write(image))
        qFatal("cannot write %s: %s", format, qPrintable(writer.errorString()));
    return bytes;
}

// The CRC-32 that PNG puts at the end of a chunk, worked bit by bit without a table; the inputs
// here are a few bytes long.
quint32 crc32(const QByteArray& data)
{
    quint32 crc = 0xffffffffu;
    for (char byte : data) {
        // char may be signed. Without the cast a byte of 0x80 or more would be sign-extended and
        // flip the upper 24 bits too.
        crc ^= quint8(byte);
        // 0 - (crc & 1) is all ones when the low bit is set and zero when it is not, so the
        // polynomial is mixed in just when a 1 is shifted out.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// PNG stores its numbers with the highest byte first, whatever the machine's own order: 50000 is
// 0xC350 and becomes 00 00 C3 50.
QByteArray bigEndian(quint32 value)
{
    QByteArray out(4, '\0');
    for (int k = 0; k < 4; ++k)
        out[k] = char(value >> (24 - 8 * k));
    return out;
}

// A PNG chunk is length, type, data, checksum. The length counts the data alone while the checksum
// covers type and data, so an empty chunk such as IEND has length 0 and still a checksum of its
// four letters.
QByteArray chunk(const QByteArray& type, const QByteArray& data)
{
    const QByteArray body = type + data;
    return bigEndian(quint32(data.size())) + body + bigEndian(crc32(body));
}

// A PNG whose header claims a size far beyond any real picture, with a few bytes of data.
QByteArray pngClaiming(quint32 width, quint32 height)
{
    // The length 5 is given because the literal holds zero bytes: taken as a C string it would end
    // after the second byte, and the header would be too short.
    const QByteArray header =
        bigEndian(width) + bigEndian(height) + QByteArray("\x08\x02\x00\x00\x00", 5);
    // The checksums are right, so a reader that verifies them still gets as far as the claimed
    // size. The data's length is spelled out for its zero bytes, as in the header.
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) +
           chunk("IDAT", QByteArray("\x78\x9c\x63\x00\x00\x00\x01\x00\x01", 9)) + chunk("IEND", {});
}

// Red on the left, blue on the right and twice as wide as high, like blocks.png. The colour probe
// a quarter of the way in therefore lands on red here as well.
const QByteArray kSquareSvg = "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='50'>"
                              "<rect width='50' height='50' fill='#f00'/>"
                              "<rect x='50' width='50' height='50' fill='#00f'/></svg>";

} // namespace

// Qt Test runs the private slots in the order declared, initTestCase first. A slot whose name ends
// in _data is not a test of its own: it fills the table of rows for the test it is named after,
// which then runs once per row.
class PicturesTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void aLineNamesAPictureAtItsEnd_data();
    void aLineNamesAPictureAtItsEnd();
    void theChoosersPatternsAreTheNamesALineMayEndIn();
    void aPictureChosenIsNamedBelowTheFolderOrNotAtAll_data();
    void aPictureChosenIsNamedBelowTheFolderOrNotAtAll();
    void theBankKeepsTextsWithoutNamesAndTheNamesBySlot_data();
    void theBankKeepsTextsWithoutNamesAndTheNamesBySlot();
    void aFileThatNamesNoPictureLoadsAsBefore();
    void goodPicturesDecodeToFitTheirBox_data();
    void goodPicturesDecodeToFitTheirBox();
    void badPicturesAreFindingsNeverFollowed_data();
    void badPicturesAreFindingsNeverFollowed();
    void checkListsEveryPictureAndEachBadOneAtItsLine();
    void theBoardPlaysOnWithoutBadPictures();
    void thePictureFollowsTheQuestionAndTheAnswer();
    void anUndoneJudgmentBringsTheAnswersPictureBack();
    void aTransparentPictureStandsOnACardUnderNothingButTheFigure();
    void theConsoleShowsBothPicturesSmallerAndWhyNot_data();
    void theConsoleShowsBothPicturesSmallerAndWhyNot();
    void aBoardOnItsWayToFullScreenDecodesForItOnce_data();
    void aBoardOnItsWayToFullScreenDecodesForItOnce();

  private:
    // Declared outside the slots, or Qt Test would take it for a test. Gives three frames, or none
    // when the question file cannot be written or loaded, so callers check the count before
    // indexing.
    std::vector<QImage> playOneQuestion(const QByteArray& tur);
    // Holds the question files and their pictures. It is removed with the test object, so nothing
    // outlives the run.
    QTemporaryDir dir_;
    // A second folder, not below dir_, so that a link in dir_ has a real picture outside to point
    // at.
    QTemporaryDir outside_;
    void writeBadPictures();
};

void PicturesTest::initTestCase()
{
    prepareApplication();
    // A check that fails in initTestCase keeps Qt Test from running the tests at all, so they may
    // rely on the files made here.
    QVERIFY(dir_.isValid() && outside_.isValid());
    QDir(dir_.path()).mkpath(QStringLiteral("znaki"));
    // The sizes matter later: this one is 2:1, the photo 4:3 and the answer square. The expected
    // sizes and positions in the tests below are worked out from these shapes.
    QVERIFY(writeFile(dir_.filePath("blocks.png"), encoded(colourBlocks({200, 100}), "png")));
    QVERIFY(writeFile(dir_.filePath("znaki/photo.jpg"), encoded(colourBlocks({800, 600}), "jpeg")));
    QVERIFY(writeFile(dir_.filePath("answer.webp"), encoded(colourBlocks({100, 100}), "webp")));
    QVERIFY(writeFile(dir_.filePath("wide.svg"), kSquareSvg));
    // The same drawing in UTF-16, little-endian with a byte-order mark, and big-endian without
    // one, told by its declaration.
    const QString square = QString::fromUtf8(kSquareSvg);
    QVERIFY(writeFile(dir_.filePath("wide-utf16le.svg"),
                      QStringEncoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom)
                          .encode(square)));
    // No WriteBom flag here, so the encoder writes no mark, and the declaration put before the
    // drawing is what tells the encoding.
    QVERIFY(
        writeFile(dir_.filePath("wide-utf16be.svg"),
                  QStringEncoder(QStringConverter::Utf16BE)
                      .encode(QStringLiteral("<?xml version='1.0' encoding='UTF-16'?>") + square)));
    writeBadPictures();
}

// Makes one file for each kind of fault the decoder must tell apart, plus one good link. QVERIFY
// returns from this helper alone, but a failure still counts against initTestCase, which calls it.
void PicturesTest::writeBadPictures()
{
    const QByteArray png = encoded(colourBlocks({64, 64}), "png");
    const QByteArray jpeg = encoded(colourBlocks({64, 64}), "jpeg");
    QVERIFY(writeFile(dir_.filePath("empty.png"), {}));
    // Half of the bytes are gone, the closing chunk among them, while the file still starts as a
    // proper PNG. That is the difference from text.jpg, which is no picture from its first byte.
    QVERIFY(writeFile(dir_.filePath("cut.png"), png.left(png.size() / 2)));
    // The last 40 bytes go, and the end marker with them. libjpeg treats such an early end as a
    // warning and fills in what it lacks, so a picture may come out; the test wants Undecodable
    // all the same.
    QVERIFY(writeFile(dir_.filePath("cut.jpg"), jpeg.left(jpeg.size() - 40)));
    // 50000 × 50000 is 2.5 billion pixels, about 10 GB at four bytes each, claimed by a tiny file.
    // The size has to be judged from the header, before memory is set aside.
    QVERIFY(writeFile(dir_.filePath("huge.png"), pngClaiming(50000, 50000)));
    QVERIFY(writeFile(dir_.filePath("text.jpg"), "not a picture at all\n"));
    // Each entity repeats the one before it ten times: b is 10 times 'ha', c is 100, and g is a
    // million, so less than a kilobyte of file would grow to two million characters.
    QVERIFY(writeFile(dir_.filePath("laughs.svg"),
                      "<?xml version='1.0'?><!DOCTYPE svg [<!ENTITY a 'ha'>"
                      "<!ENTITY b '&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;'>"
                      "<!ENTITY c '&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;'>"
                      "<!ENTITY d '&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;'>"
                      "<!ENTITY e '&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;'>"
                      "<!ENTITY f '&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;'>"
                      "<!ENTITY g '&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;'>]>"
                      "<svg xmlns='http://www.w3.org/2000/svg'><text>&g;</text></svg>"));
    QVERIFY(writeFile(dir_.filePath("file-ref.svg"),
                      "<svg xmlns='http://www.w3.org/2000/svg' "
                      "xmlns:xlink='http://www.w3.org/1999/xlink'><image "
                      "xlink:href='file:///etc/passwd' width='10' height='10'/></svg>"));
    // The reference sits in a style's url() and not in an href, so looking at href attributes
    // alone would let it through.
    QVERIFY(writeFile(dir_.filePath("net-ref.svg"),
                      "<svg xmlns='http://www.w3.org/2000/svg'><rect width='9' height='9' "
                      "style=\"fill: url(http://example.org/x.svg#p)\"/></svg>"));
    // In UTF-16 a zero byte stands beside each Latin letter, so a search of the raw bytes for href
    // finds nothing; the text has to be decoded first. The file it points at lies in the folder
    // and is good, yet the reference is still refused.
    QVERIFY(
        writeFile(dir_.filePath("file-ref-utf16.svg"),
                  QStringEncoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom)
                      .encode(QStringLiteral("<svg xmlns='http://www.w3.org/2000/svg' "
                                             "xmlns:xlink='http://www.w3.org/1999/xlink'><image "
                                             "xlink:href='blocks.png' width='10' "
                                             "height='10'/></svg>"))));
    // A third way to reach another file: a stylesheet import, with neither href nor url().
    QVERIFY(writeFile(dir_.filePath("import.svg"),
                      "<svg xmlns='http://www.w3.org/2000/svg'><style>@import 'x.css';</style>"
                      "</svg>"));
    // A folder whose name ends like a picture's: it exists and lies inside, but there is nothing
    // to read as a file.
    QVERIFY(QDir(dir_.path()).mkpath(QStringLiteral("folder.png")));
    // A whole, good PNG, so that when link-out.png is refused the reason can only be where it
    // leads.
    QVERIFY(writeFile(outside_.filePath("secret.png"), png));
    // The link's own name is a plain one inside the folder. Only following it to its target shows
    // that it leaves.
    QVERIFY(QFile::link(outside_.filePath("secret.png"), dir_.filePath("link-out.png")));
    QVERIFY(QFile::link(dir_.filePath("blocks.png"), dir_.filePath("link-in.png")));
}

// The last column is the name as it must come out of the brackets; empty means that the line names
// no picture, and then its text stays as it was, brackets included.
void PicturesTest::aLineNamesAPictureAtItsEnd_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("picture");
    const auto row = [](const char* name, const char* line, const char* text, const char* pic) {
        QTest::newRow(name) << QString::fromUtf8(line) << QString::fromUtf8(text)
                            << QString::fromUtf8(pic);
    };
    // The blank before the bracket goes with the name, so the board's text does not end in one.
    row("svg", "Что означает этот знак? [znak-5-19.svg]", "Что означает этот знак?",
        "znak-5-19.svg");
    row("folder below", "Знак [znaki/5-19.png]", "Знак", "znaki/5-19.png");
    // Blanks after the bracket do not hide the name, and the extension is matched in any case
    // while the name keeps the case it was typed in.
    row("spaces after", "Знак [a.JPG] \t", "Знак", "a.JPG");
    row("jpeg webp", "[b.jpeg]", "", "b.jpeg");
    row("webp", "Q [c.webp]", "Q", "c.webp");
    row("cyrillic name", "Вопрос [знак.svg]", "Вопрос", "знак.svg");
    // A dot alone does not make a name: what follows the last one must be a known extension, and "
    // рисунок" is not.
    row("no extension", "Ответ [см. рисунок]", "Ответ [см. рисунок]", "");
    row("a number in brackets", "Сколько полос? [2]", "Сколько полос? [2]", "");
    row("an abbreviation with a dot", "Ответ [т. е. знак]", "Ответ [т. е. знак]", "");
    row("text ending in a dot", "Ответ [и т.д.]", "Ответ [и т.д.]", "");
    row("gif", "Что означает этот знак? [znaki/stop.gif]", "Что означает этот знак?",
        "znaki/stop.gif");
    row("bmp from Paint", "Q [paint.BMP]", "Q", "paint.BMP");
    row("dib", "Q [paint.dib]", "Q", "paint.dib");
    row("tiff scan", "Q [scan.tiff]", "Q", "scan.tiff");
    row("tif", "Q [scan.TIF]", "Q", "scan.TIF");
    row("heic", "Q [IMG_0001.HEIC]", "Q", "IMG_0001.HEIC");
    row("heif", "Q [a.heif]", "Q", "a.heif");
    row("avif", "Q [a.avif]", "Q", "a.avif");
    row("jfif", "Q [a.jfif]", "Q", "a.jfif");
    row("jpe", "Q [a.jpe]", "Q", "a.jpe");
    row("svgz", "Q [5-19-perehod.svgz]", "Q", "5-19-perehod.svgz");
    // An icon, a video and a sound count as names too, though the chooser's patterns do not offer
    // them. They leave the text, so the audience does not read a file name in the question.
    row("ico", "Q [favicon.ico]", "Q", "favicon.ico");
    row("video", "Q [ролик.mp4]", "Q", "ролик.mp4");
    row("sound", "Q [гудок.mp3]", "Q", "гудок.mp3");
    row("spaces inside", "Знак [ znaki/stop.png ]", "Знак", "znaki/stop.png");
    row("a tab inside", "Знак [\tstop.png\t]", "Знак", "stop.png");
    row("double quotes", "Знак [\"stop.png\"]", "Знак", "stop.png");
    row("single quotes", "Знак ['stop.png']", "Знак", "stop.png");
    // The backslash stays as typed here; splitting takes the name out and does not rewrite it.
    row("copied as path on Windows", "Знак [\"znaki\\stop.png\"]", "Знак", "znaki\\stop.png");
    // Blanks are trimmed before the quotes are looked for, or the quotes would not be found at the
    // ends.
    row("quotes and spaces", "Знак [ \"знаки\\стоп.png\" ]", "Знак", "знаки\\стоп.png");
    row("a space in the name", "Знак [Лев Толстой.jpg]", "Знак", "Лев Толстой.jpg");
    // Quotes are dropped only as a matching pair; a single one stays, since it may belong to the
    // file's name.
    row("one quote is part of the name", "Знак [\"stop.png]", "Знак", "\"stop.png");
    // Nothing is left once the quotes are off, so there is no name and the line keeps its
    // brackets.
    row("quotes around nothing", "Знак [\"\"]", "Знак [\"\"]", "");
    row("blanks only", "Знак [   ]", "Знак [   ]", "");
    row("the last bracket counts", "Знак [a.png] или [b.png]", "Знак [a.png] или", "b.png");
    row("an extension only inside", "Q [x.png.txt]", "Q [x.png.txt]", "");
    row("not at the end", "Q [x.png] and more", "Q [x.png] and more", "");
    row("empty brackets", "Q []", "Q []", "");
    // The last opening bracket is the one before a, and a closing bracket stands between it and
    // the end. The piece is not one bracketed name, so the line is left alone.
    row("bracket inside", "Q [a]b.png]", "Q [a]b.png]", "");
    row("plain", "Просто вопрос", "Просто вопрос", "");
    // A closing bracket with no opening one: the search backwards must stop at the start of the
    // line.
    row("only a bracket", "]", "]", "");
    // Splitting judges the form alone. Whether a name may be followed is decided when the picture
    // is loaded, which answers such a path with Outside.
    row("a bad name is still a name", "Q [../x.png]", "Q", "../x.png");
}

void PicturesTest::aLineNamesAPictureAtItsEnd()
{
    QFETCH(QString, line);
    QFETCH(QString, text);
    QFETCH(QString, picture);
    const picture_naming::SplitText parts = picture_naming::splitText(line);
    QCOMPARE(parts.text, text);
    QCOMPARE(parts.picture, picture);
    // The file's bytes split the same way.
    const QByteArray bytes = line.toUtf8();
    // Offsets here count bytes, not characters. For "Знак [a.JPG]" the text takes 8 bytes, the
    // name begins at byte 10 and is 5 long.
    const picture_naming::Split split = picture_naming::split(QByteArrayView(bytes));
    // For a line without a name textSize must span the whole line and the name must come out
    // empty, so both overloads agree on the rows that name nothing as well.
    QCOMPARE(QString::fromUtf8(bytes.left(split.textSize)), text);
    QCOMPARE(QString::fromUtf8(bytes.mid(split.nameBegin, split.nameSize)), picture);
}

// The editor's file chooser offers the pictures a line may name, and no others.
void PicturesTest::theChoosersPatternsAreTheNamesALineMayEndIn()
{
    const QString patterns = pictureNamePatterns();
    // Compared as one string, order included, so a kind added to the patterns has to be added here
    // too.
    QCOMPARE(patterns, QString("*.png *.apng *.jpg *.jpeg *.jpe *.jfif *.pjpeg *.pjp *.svg *.svgz "
                               "*.svg.gz *.webp *.gif *.bmp *.dib *.tif *.tiff *.heic *.heif *.hif "
                               "*.avif"));
    for (const QString& pattern : patterns.split(' ')) {
        // mid(1) drops the star: "*.svg.gz" gives "[znak.svg.gz]", an extension with two dots that
        // must be known as a whole.
        const QString line = "Что это? [znak" + pattern.mid(1) + "]";
        QVERIFY2(picture_naming::split(QStringView(line)).names(), qPrintable(line));
    }
}

void PicturesTest::aPictureChosenIsNamedBelowTheFolderOrNotAtAll_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("name"); // empty: refused
    QTest::newRow("beside the file") << "/quiz/znak.png"
                                     << "znak.png";
    QTest::newRow("in a folder below") << "/quiz/znaki/5-19.svg"
                                       << "znaki/5-19.svg";
    // The path is cleaned before it is compared: /quiz/a/../znaki/x.png is /quiz/znaki/x.png, so
    // the name comes out without the detour.
    QTest::newRow("below, through a dot-dot") << "/quiz/a/../znaki/x.png"
                                              << "znaki/x.png";
    QTest::newRow("the folder above") << "/znak.png"
                                      << "";
    // "/quiz2" begins with "/quiz", so comparing the starts of the paths without the separator
    // would take this folder for the quiz's own.
    QTest::newRow("a folder beside") << "/quiz2/znak.png"
                                     << "";
    // Begins with "/quiz/" as written but cleans to /other/znak.png, so the comparison has to come
    // after the cleaning.
    QTest::newRow("out through a dot-dot") << "/quiz/../other/znak.png"
                                           << "";
}

// The editor names a picture the host chooses as the board will find it, and refuses one
// the board would not show.
void PicturesTest::aPictureChosenIsNamedBelowTheFolderOrNotAtAll()
{
    QFETCH(QString, chosen);
    QFETCH(QString, name);
    // A refusal is an empty optional; value_or turns it into the empty string the table uses for
    // one.
    QCOMPARE(pictureNameFor("/quiz", chosen).value_or(QString()), name);
}

// The names are found in every encoding a question file is read in, and never kept in a
// line's text.
void PicturesTest::theBankKeepsTextsWithoutNamesAndTheNamesBySlot_data()
{
    // Question 1 and answer 2 have names and the other two slots do not, so a name filed under the
    // wrong side or number would show. The lines end in CR LF, so the bracket is followed by a
    // carriage return.
    const char* text = "Вопрос [знак.svg]\r\nОтвет\r\nВопрос 2\r\nОтвет 2 [znaki/photo.jpg]\r\n";
    const QString utf16 = QString::fromUtf8(text);
    QByteArray le("\xff\xfe");
    QByteArray be("\xfe\xff");
    // Writes each 16-bit unit by hand in both byte orders: В is U+0412, so it goes out as 12 04
    // little-endian and as 04 12 big-endian.
    for (QChar c : utf16) {
        le.append(char(c.unicode() & 0xff)).append(char(c.unicode() >> 8));
        be.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xff));
    }
    QTest::addColumn<QByteArray>("file");
    QTest::newRow("Windows-1251") << cp1251(text);
    QTest::newRow("UTF-8 with a byte-order mark") << QByteArray("\xef\xbb\xbf") + text;
    QTest::newRow("UTF-16 LE with a byte-order mark") << le;
    QTest::newRow("UTF-16 BE with a byte-order mark") << be;
}

void PicturesTest::theBankKeepsTextsWithoutNamesAndTheNamesBySlot()
{
    QFETCH(QByteArray, file);
    const QString path = dir_.filePath("tur-names");
    QVERIFY(writeFile(path, file));
    LoadOutcome outcome = readQuestionFile(path);
    QVERIFY(std::holds_alternative<QuestionBank>(outcome));
    const QuestionBank& bank = std::get<QuestionBank>(outcome);
    // Questions and answers are numbered from 1, and lines alternate between them: the fourth line
    // is answer 2.
    QCOMPARE(bank.Vopros[1], QStringLiteral("Вопрос"));
    QCOMPARE(bank.Otvet[2], QStringLiteral("Ответ 2"));
    QCOMPARE(bank.pictures.name(PictureSide::Question, 1), QStringLiteral("знак.svg"));
    QVERIFY(bank.pictures.name(PictureSide::Answer, 1).isEmpty());
    QVERIFY(bank.pictures.name(PictureSide::Question, 2).isEmpty());
    QCOMPARE(bank.pictures.name(PictureSide::Answer, 2), QStringLiteral("znaki/photo.jpg"));
    // Names are kept as written, and the folder of the question file is kept beside them, since it
    // is from there that they are looked up.
    QCOMPARE(bank.pictures.folder, dir_.path());
    QVERIFY(bank.pictures.any());
}

void PicturesTest::aFileThatNamesNoPictureLoadsAsBefore()
{
    const QString path = dir_.filePath("tur-plain");
    // The blank at the end of the question is deliberate: with no name to take out, the line must
    // keep it, unlike a line whose name is removed.
    const QByteArray file = "Question [see picture] \nAnswer [x.txt]\n";
    QVERIFY(writeFile(path, file));
    LoadOutcome outcome = readQuestionFile(path);
    const QuestionBank& bank = std::get<QuestionBank>(outcome);
    QCOMPARE(bank.Vopros[1], QStringLiteral("Question [see picture] "));
    QCOMPARE(bank.Otvet[1], QStringLiteral("Answer [x.txt]"));
    QVERIFY(!bank.pictures.any());
}

// The expected size is the largest of the picture's own shape that fits the box, so a small
// picture is enlarged as well as a large one reduced.
void PicturesTest::goodPicturesDecodeToFitTheirBox_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("box");
    QTest::addColumn<QSize>("size");
    // 200 × 100 could grow 2 times in width and 4 times in height; the smaller factor wins and
    // gives 400 × 200.
    QTest::newRow("png up, wider than the box")
        << "blocks.png" << QSize(400, 400) << QSize(400, 200);
    QTest::newRow("png down") << "blocks.png" << QSize(100, 100) << QSize(100, 50);
    // 800 × 600 into 1000 × 300: the height allows one half and the width 1.25, so it comes out at
    // 400 × 300.
    QTest::newRow("jpeg in a folder") << "znaki/photo.jpg" << QSize(1000, 300) << QSize(400, 300);
    QTest::newRow("webp") << "answer.webp" << QSize(300, 200) << QSize(200, 200);
    // A drawing of 100 × 50 grows ten times to fill the box's width; the size declared in the file
    // is no upper limit.
    QTest::newRow("svg at the size shown") << "wide.svg" << QSize(1000, 1000) << QSize(1000, 500);
    QTest::newRow("svg in UTF-16 with a byte-order mark")
        << "wide-utf16le.svg" << QSize(200, 200) << QSize(200, 100);
    QTest::newRow("svg in UTF-16 declared, without a mark")
        << "wide-utf16be.svg" << QSize(200, 200) << QSize(200, 100);
    QTest::newRow("a link inside the folder")
        << "link-in.png" << QSize(200, 200) << QSize(200, 100);
}

void PicturesTest::goodPicturesDecodeToFitTheirBox()
{
    QFETCH(QString, name);
    QFETCH(QSize, box);
    QFETCH(QSize, size);
    const DecodedPicture picture = loadPicture(dir_.path(), name, box);
    const auto* failure = std::get_if<PictureFailure>(&picture);
    // The failure is described only if there is one; on success the pointer is null and must not
    // be followed.
    QVERIFY2(!failure, failure ? qPrintable(describePictureFailure(*failure, name)) : "");
    const QImage& image = std::get<QImage>(picture);
    QCOMPARE(image.size(), size);
    // The left half red at the top: the picture is upright and whole.
    const QColor topLeft = image.pixelColor(size.width() / 4, size.height() / 4);
    // A margin instead of exact colours, because JPEG and WebP are lossy and scaling blends
    // pixels. The point is the middle of the first block, far from any edge.
    QVERIFY2(topLeft.red() > 200 && topLeft.green() < 60 && topLeft.blue() < 60,
             qPrintable(topLeft.name()));
}

void PicturesTest::badPicturesAreFindingsNeverFollowed_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<PictureFault>("fault");
    // The name serves twice: as the row's label in the output and as the file name to load.
    const auto row = [](const char* name, PictureFault fault) {
        QTest::newRow(name) << QString::fromUtf8(name) << fault;
    };
    row("nowhere.png", PictureFault::Missing);
    // The test puts no file at this place, yet the fault wanted is Outside and not Missing: the
    // answer must not tell whether something is there.
    row("../secret.png", PictureFault::Outside);
    // Starts in a folder that exists: the first step up is back in dir_, and the second leaves it.
    // Looking at the start of the name is not enough.
    row("znaki/../../secret.png", PictureFault::Outside);
    row("/etc/hostname.png", PictureFault::Outside);
    // On Unix this would be a plain, if odd, file name and merely missing. A drive path is refused
    // on every system, so a question file gets the same answer everywhere.
    row("C:\\pictures\\x.png", PictureFault::Outside);
    row("link-out.png", PictureFault::Outside);
    row("folder.png", PictureFault::NotAFile);
    row("empty.png", PictureFault::Empty);
    row("cut.png", PictureFault::Undecodable);
    row("cut.jpg", PictureFault::Undecodable);
    row("huge.png", PictureFault::TooManyPixels);
    // The extension says JPEG and the bytes say nothing of the kind, so the content decides, and
    // the fault differs from that of a damaged picture.
    row("text.jpg", PictureFault::WrongKind);
    row("laughs.svg", PictureFault::SvgEntities);
    row("file-ref.svg", PictureFault::SvgExternal);
    row("net-ref.svg", PictureFault::SvgExternal);
    row("import.svg", PictureFault::SvgExternal);
    row("file-ref-utf16.svg", PictureFault::SvgExternal);
}

void PicturesTest::badPicturesAreFindingsNeverFollowed()
{
    QFETCH(QString, name);
    QFETCH(PictureFault, fault);
    const DecodedPicture picture = loadPicture(dir_.path(), name, QSize(1920, 1080));
    const auto* failure = std::get_if<PictureFailure>(&picture);
    QVERIFY2(failure, "decoded");
    // Cast to int so that a failed comparison prints both values as numbers.
    QCOMPARE(int(failure->fault), int(fault));
    QVERIFY(!describePictureFailure(*failure, name).isEmpty());
}

void PicturesTest::checkListsEveryPictureAndEachBadOneAtItsLine()
{
    const QString path = dir_.filePath("tur");
    // Questions stand on the odd lines and answers on the even ones. Five of the six lines name a
    // picture, and just the first is good.
    QVERIFY(writeFile(path, "Good [blocks.png]\nA [nowhere.png]\nQ [../secret.png]\n"
                            "A [huge.png]\nQ [laughs.svg]\nA\n"));
    const question_check::Result result = question_check::check(path);
    QVERIFY(!result.failure); // the board opens it
    // The list holds the bad pictures as well as the good one, in the file's order.
    QCOMPARE(result.pictures.size(), std::size_t(5));
    QCOMPARE(result.pictures[0].name, QStringLiteral("blocks.png"));
    QVERIFY(result.pictures[0].size.isValid());
    std::vector<std::pair<qint64, PictureFault>> found;
    // Findings can be of other kinds too, so the picture ones are picked out before the
    // comparison.
    for (const question_check::Finding& finding : result.findings)
        if (finding.problem == question_check::Problem::Picture)
            found.emplace_back(finding.line, finding.pictureFault);
    // Lines count from 1 and the findings must come in this order, since the vectors are compared
    // item by item.
    const std::vector<std::pair<qint64, PictureFault>> expected = {{2, PictureFault::Missing},
                                                                   {3, PictureFault::Outside},
                                                                   {4, PictureFault::TooManyPixels},
                                                                   {5, PictureFault::SvgEntities}};
    QCOMPARE(found, expected);
    const QString report = question_check::report(result, path);
    QVERIFY2(report.contains(QStringLiteral("строка 2: ответ на вопрос 1: картинка «nowhere.png» "
                                            "не найдена")),
             qPrintable(report));
    QVERIFY(report.contains(QStringLiteral("Итог: табло откроет этот файл.")));
}

void PicturesTest::theBoardPlaysOnWithoutBadPictures()
{
    // LoadQuestions is given no path; the file named tur is read from the current folder, so the
    // folder has to be set before the call.
    QDir::setCurrent(dir_.path());
    // Each of the three questions opens with a picture that fails in its own way: not there, cut
    // short, and linked to the outside.
    QVERIFY(writeFile(dir_.filePath("tur"), "Q1 [nowhere.png]\nA1 [huge.png]\nQ2 [cut.jpg]\n"
                                            "A2 [laughs.svg]\nQ3 [link-out.png]\nA3\n"));
    // LoadQuestions gives a true value on failure, hence the negation. It comes before the form,
    // which opens on what was loaded.
    QVERIFY(!Модуль1::LoadQuestions());
    // Declared before the board, which is handed it, so that it is destroyed after the board.
    RecordingSound sound;
    Form1 board(sound);
    board.Show();
    BoardControls& controls = board.controls();
    for (control::Name number : {control::number1, control::number2, control::number3}) {
        QVERIFY(controls.click(number));
        // Waits until the shelf has nothing left to decode, then lets events through. Checked
        // sooner, an absent image could mean a picture not ready yet and not one refused.
        board.pictures().shelf().waitUntilSettled();
        QCoreApplication::processEvents();
        QVERIFY(!board.pictures().image(PictureSide::Question));
        QVERIFY2(!board.pictures().failure(PictureSide::Question).isEmpty(), number.spelling());
        // The timer's handler is called directly, so the countdown passes without waiting in real
        // time.
        for (int tick = 0; tick < 6; ++tick)
            board.Timer1_Timer();
        QVERIFY(controls.click(control::showAnswer));
        QVERIFY(controls.click(control::judgeTeam1));
    }
    // Three questions, each judged for team 1, make 3 points: the bad pictures have cost the game
    // nothing.
    QCOMPARE(controls.caption(control::team1Score), QStringLiteral("3"));
    QVERIFY(controls.isShown(control::totals));
}

// The board through one question: as it opens, at the answer, at the judgment.
std::vector<QImage> PicturesTest::playOneQuestion(const QByteArray& tur)
{
    QDir::setCurrent(dir_.path());
    // QVERIFY cannot be used here, as it returns without a value. An empty result reports the
    // failure instead, and the caller's count of frames catches it.
    if (!writeFile(dir_.filePath("tur"), tur) || Модуль1::LoadQuestions())
        return {};
    RecordingSound sound;
    Form1 board(sound);
    board.Show();
    BoardCanvas* canvas = board.controls().window()->canvas();
    // Settles before the grab, or the frame could show the board as it was before the picture
    // came. One pixel format for all frames lets them be compared whole.
    const auto grab = [&] {
        board.pictures().shelf().waitUntilSettled();
        QCoreApplication::processEvents();
        return canvas->grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    std::vector<QImage> frames;
    board.controls().click(control::number1);
    frames.push_back(grab());
    for (int tick = 0; tick < 6; ++tick)
        board.Timer1_Timer();
    board.controls().click(control::showAnswer);
    frames.push_back(grab());
    board.controls().click(control::judgeTeam2);
    frames.push_back(grab());
    return frames;
}

namespace {

// Works on its own copy. Blacking out the same rectangle in two frames makes an ordinary
// comparison test everything outside it.
QImage masked(QImage image, const QRect& rect)
{
    QPainter painter(&image);
    painter.fillRect(rect, Qt::black);
    return image;
}

} // namespace

// The question's picture from the click, the answer's at ОТВЕТ, the street at the judgment;
// everything outside the picture as on a board without pictures.
void PicturesTest::thePictureFollowsTheQuestionAndTheAnswer()
{
    // The same play without pictures is the yardstick: any difference between the frames has to
    // come from the pictures.
    const std::vector<QImage> plain = playOneQuestion("Q\nA\n");
    const std::vector<QImage> shown = playOneQuestion("Q [blocks.png]\nA [answer.webp]\n");
    QCOMPARE(plain.size(), std::size_t(3));
    QCOMPARE(shown.size(), std::size_t(3));
    // 200 × 100 fitted to the area's 760 × 328: 656 × 328, centred.
    const QRect wide(8 + (760 - 656) / 2, 8, 656, 328);
    const QImage& question = shown[0];
    // Points 20 pixels in from the corners keep clear of the edges, and three of the four colours
    // together show that the picture is neither turned nor mirrored. PNG is lossless, so the
    // colours are exact.
    QCOMPARE(question.pixelColor(wide.left() + 20, wide.top() + 20), QColor(255, 0, 0));
    QCOMPARE(question.pixelColor(wide.right() - 20, wide.top() + 20), QColor(0, 255, 0));
    QCOMPARE(question.pixelColor(wide.right() - 20, wide.bottom() - 20), QColor(255, 255, 0));
    // Just left of the picture the board is as it would be without one: the space beside a
    // narrower picture is not filled.
    QCOMPARE(question.pixelColor(wide.left() - 2, wide.top() + 20),
             plain[0].pixelColor(wide.left() - 2, wide.top() + 20));
    QCOMPARE(masked(question, wide), masked(plain[0], wide));
    // The answer's square picture takes its place: 328 × 328, centred.
    const QRect square(8 + (760 - 328) / 2, 8, 328, 328);
    const QImage& answer = shown[1];
    // The answer is a lossy WebP, so its red is checked within a margin, unlike the question's
    // PNG.
    QCOMPARE(answer.pixelColor(square.left() + 10, square.top() + 10).red() > 200, true);
    QCOMPARE(answer.pixelColor(square.left() + 10, square.top() + 10).green() < 60, true);
    // x = 80 was inside the question's picture, which began at 60, but is left of the answer's,
    // which begins at 224. The first picture must be gone and not just covered in the middle.
    QCOMPARE(answer.pixelColor(wide.left() + 20, wide.top() + 20),
             plain[1].pixelColor(wide.left() + 20, wide.top() + 20));
    QCOMPARE(masked(answer, square), masked(plain[1], square));
    // The judgment: the street is back, the board as without pictures.
    QCOMPARE(shown[2], plain[2]);
}

// A sign with a transparent background shows a plain white card through it, not the street,
// and of the street's labels only the countdown figure is drawn over it: the counts of
// questions loaded and opened, which lie in the picture area, are not.
void PicturesTest::aTransparentPictureStandsOnACardUnderNothingButTheFigure()
{
    // As large as the area, so that it covers it whole: clear but for a blue square.
    QImage sign(760, 328, QImage::Format_ARGB32);
    // Needed because a new image is undefined until filled, and the clear part must really be
    // clear.
    sign.fill(Qt::transparent);
    const QRect square(330, 114, 100, 100);
    // The painter is a temporary and finishes at the end of this statement, so the square is in
    // the image before it is encoded.
    QPainter(&sign).fillRect(square, QColor(0, 0, 255));
    QVERIFY(writeFile(dir_.filePath("clear.png"), encoded(sign, "png")));
    const std::vector<QImage> shown = playOneQuestion("Q [clear.png]\nA\n");
    QCOMPARE(shown.size(), std::size_t(3));
    const QImage& question = shown[0];
    // The picture has exactly the area's size and is drawn unscaled, so a pixel of the sign lies
    // on the board at its own place moved by 8 and 8.
    const QRect area(8, 8, 760, 328);
    // The countdown's figure may be drawn here, so these pixels are skipped. The blue square
    // reaches down to y 221 and this rectangle to 208, so the square's lowest 13 rows are still
    // checked.
    const QRect figure(328, 56, 145, 153);
    int street = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QPoint at(x, y);
            if (figure.contains(at))
                continue;
            const QColor expected = square.translated(area.topLeft()).contains(at)
                                        ? QColor(0, 0, 255)
                                        : QColor(255, 255, 255);
            // Counts the wrong pixels rather than stopping at the first, so a failure tells how
            // much shows through.
            street += int(question.pixelColor(at) != expected);
        }
    QCOMPARE(street, 0);
}

// A judgment taken back rebuilds the board from its journal, unheard by its observers: the
// answer's picture is back with the answer.
void PicturesTest::anUndoneJudgmentBringsTheAnswersPictureBack()
{
    // Declared before the game so that the folder of its journals outlives it.
    QTemporaryDir journals;
    GameDriver game(1, journals.path());
    // The names are set straight into the loaded bank, without a question file, and before the
    // click that opens the question.
    Модуль1::pictures.folder = dir_.path();
    Модуль1::pictures.set(PictureSide::Question, 1, QStringLiteral("blocks.png"));
    Модуль1::pictures.set(PictureSide::Answer, 1, QStringLiteral("answer.webp"));
    Form1& board = game.form();
    BoardCanvas* canvas = board.controls().window()->canvas();
    // Events run first so that a rebuilt board can ask for its pictures, then the shelf decodes
    // them, then events run again to bring them to the canvas.
    const auto settled = [&] {
        QCoreApplication::processEvents();
        board.pictures().shelf().waitUntilSettled();
        QCoreApplication::processEvents();
    };
    QVERIFY(board.controls().click(control::number1));
    for (int n = 0; n < 6; ++n)
        game.tick();
    QVERIFY(board.controls().click(control::showAnswer));
    settled();
    QVERIFY(canvas->showsQuestionPicture());
    QVERIFY(board.controls().click(control::judgeTeam1));
    settled();
    QVERIFY(!canvas->showsQuestionPicture());
    // The point of the test: undo restores the state without the notices a click would give, so
    // the picture must be found again from the state itself.
    game.session().undo();
    settled();
    QVERIFY(canvas->showsQuestionPicture());
    QCOMPARE(board.pictures().openQuestion(), 1);
    // The answer's side must be ready too, since the question had already reached its answer when
    // it was judged.
    QVERIFY(board.pictures().image(PictureSide::Answer));
}

// The heading is compared whole, so the table holds the host's full text: a plain title, the
// reason a picture is not shown, or advice beside one that is.
void PicturesTest::theConsoleShowsBothPicturesSmallerAndWhyNot_data()
{
    QTest::addColumn<QByteArray>("tur");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<bool>("questionPicture");
    QTest::addColumn<bool>("answerPicture");
    QTest::addColumn<QString>("answerHeading");
    QTest::newRow("both") << QByteArray("Q [blocks.png]\nA [answer.webp]\n") << true << true << true
                          << QStringLiteral("Картинка к ответу");
    QTest::newRow("a missing answer picture")
        << QByteArray("Q [blocks.png]\nA [nowhere.png]\n") << true << true << false
        << QStringLiteral("Картинка к ответу не показывается: картинка «nowhere.png» не найдена. "
                          "Проверьте имя в скобках и положите файл в папку с файлом вопросов; "
                          "имя пишется от этой папки, например [znaki/stop.png].");
    // The file is answer.webp. The picture is still found and shown, but the heading warns the
    // host, because another computer may tell capitals apart.
    QTest::newRow("an answer's picture typed in another case")
        << QByteArray("Q [blocks.png]\nA [ANSWER.WEBP]\n") << true << true << true
        << QStringLiteral("Картинка к ответу\nКартинка «ANSWER.WEBP» взята из файла «answer.webp»: "
                          "имена различаются только заглавными буквами или записью букв вроде "
                          "«ё», и на другом компьютере её можно не найти. Переименуйте файл в "
                          "«ANSWER.WEBP» или напишите в скобках «answer.webp».");
    QTest::newRow("question only") << QByteArray("Q [wide.svg]\nA\n") << true << true << false
                                   << QStringLiteral("Картинка к ответу: нет");
    // With no pictures the whole panel stays hidden and the headings are not looked at, so the
    // expected text is left empty.
    QTest::newRow("no pictures") << QByteArray("Q\nA\n") << false << false << false << QString();
}

// The console shows the answer's picture from the click on the number, before the board.
void PicturesTest::theConsoleShowsBothPicturesSmallerAndWhyNot()
{
    QFETCH(QByteArray, tur);
    QFETCH(bool, shown);
    QFETCH(bool, questionPicture);
    QFETCH(bool, answerPicture);
    QFETCH(QString, answerHeading);
    QDir::setCurrent(dir_.path());
    QVERIFY(writeFile(dir_.filePath("tur"), tur));
    QVERIFY(!Модуль1::LoadQuestions());
    RecordingSound sound;
    Form1 board(sound);
    board.Show();
    // Made after the board it refers to, and so destroyed before it.
    HostConsole console(board);
    console.show();
    QVERIFY(board.controls().click(control::number1));
    board.pictures().shelf().waitUntilSettled();
    QCoreApplication::processEvents();
    auto* pictures = console.findChild<ConsolePictures*>(QStringLiteral("pictures"));
    QVERIFY(pictures);
    // The console's panel has to settle as well as the board: it makes its own smaller copies.
    pictures->shelf().waitUntilSettled();
    QCoreApplication::processEvents();
    QCOMPARE(pictures->isVisible(), shown);
    // A label that is absent and one with no pixmap both count as no picture.
    const auto has = [&](const char* name) {
        auto* label = console.findChild<QLabel*>(QString::fromUtf8(name));
        return label && !label->pixmap().isNull();
    };
    QCOMPARE(has("questionPicture"), questionPicture);
    QCOMPARE(has("answerPicture"), answerPicture);
    if (shown) {
        auto* heading = console.findChild<QLabel*>(QStringLiteral("answerPictureHeading"));
        QCOMPARE(heading->text(), answerHeading);
        // Smaller than on the board.
        if (questionPicture) {
            const QSize small =
                console.findChild<QLabel*>(QStringLiteral("questionPicture"))->pixmap().size();
            // blocks.png is 2:1, so the width is what limits it: at most 360 × 180 here against
            // 656 × 328 on the board.
            QVERIFY2(small.width() <= 360 && small.height() <= 200,
                     qPrintable(QStringLiteral("%1x%2").arg(small.width()).arg(small.height())));
        }
    }
    // With the judgment the question is closed and the pictures are gone from the console too.
    for (int tick = 0; tick < 6; ++tick)
        board.Timer1_Timer();
    QVERIFY(board.controls().click(control::showAnswer));
    QVERIFY(board.controls().click(control::judgeWrong));
    QCoreApplication::processEvents();
    // The panel must be hidden at the end in every row, including the one where it was not shown
    // at all.
    QVERIFY(!pictures->isVisible());
}

void PicturesTest::aBoardOnItsWayToFullScreenDecodesForItOnce_data()
{
    QTest::addColumn<bool>("question");
    // The pictures released with the window's first frame, number 1 not yet pressed, or
    // pressed before the window gets there.
    QTest::newRow("the round's pictures ahead") << false;
    QTest::newRow("the open question's picture") << true;
}

// A board told it is going full screen on its screen (the projector's, before the window is
// there) makes its pictures for that size from the first: once it is full screen, none is
// decoded again, and the picture is the size of the full-screen picture area.
void PicturesTest::aBoardOnItsWayToFullScreenDecodesForItOnce()
{
    QFETCH(bool, question);
    QDir::setCurrent(dir_.path());
    QVERIFY(writeFile(dir_.filePath("tur"), "Q [znaki/photo.jpg]\nA\n"));
    QVERIFY(!Модуль1::LoadQuestions());
    RecordingSound sound;
    Form1 board(sound);
    // Held before the window is shown, so that nothing is decoded for the designed size before the
    // board is told of the full screen.
    board.pictures().hold();
    board.Show();
    BoardWindow* window = board.controls().window();
    BoardCanvas* canvas = window->canvas();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    const QSize designed = canvas->size();
    const QSize designedBox = canvas->pictureBox();
    window->expectFullScreenOn(window->screen());
    // The box changes at once while the window still has its designed size; it is this box that
    // pictures are made for.
    QVERIFY(canvas->pictureBox() != designedBox);
    // Expected no longer (the window manager would not have it), and then again.
    window->expectFullScreenOn(nullptr);
    QCOMPARE(canvas->pictureBox(), designedBox);
    window->expectFullScreenOn(window->screen());
    if (question)
        QVERIFY(board.controls().click(control::number1));
    // Decoding may start from here on, with the full-screen box already in force in both rows.
    board.pictures().release();
    PictureShelf& shelf = board.pictures().shelf();
    shelf.waitUntilSettled();
    // The file names one picture, so one child does, whether the question is open or still ahead.
    QCOMPARE(shelf.childrenStarted(), 1);
    window->showFullScreen();
    // The window system resizes in its own time, so the check is repeated until the canvas has
    // changed.
    QTRY_VERIFY(canvas->size() != designed);
    QCoreApplication::processEvents();
    shelf.waitUntilSettled();
    // Still one: a second would mean that the picture had been made for another size and decoded
    // again.
    QCOMPARE(shelf.childrenStarted(), 1);
    // The offscreen screen is 800 × 600: the canvas is that under the menu bar, the layout's
    // 934 × 616 scaled down to fit it and the picture area's 760 × 328 with it; the 800 × 600
    // photo is fitted to that area by its height.
    const QSize full = window->screen()->geometry().size();
    QCOMPARE(canvas->size(), QSize(full.width(), full.height() - window->menuBar()->height()));
    // The smaller factor keeps the layout whole. On 800 × 600 the width decides: 800 / 934 is
    // about 0.857, so the area's 328 becomes about 281 and the photo about 375 × 281.
    const double scale = std::min(canvas->width() / 934.0, canvas->height() / 616.0);
    const QImage* image = shelf.image({1, PictureSide::Question});
    QVERIFY(image);
    // A pixel either way allows for rounding in the scaling; the width below gets the same, its
    // 4:3 being worked in whole numbers.
    QVERIFY2(std::abs(image->height() - 328 * scale) <= 1,
             qPrintable(QString::number(image->height())));
    QVERIFY(std::abs(image->width() - image->height() * 4 / 3) <= 1);
}

// Supplies main with an application object and runs the slots. The moc output is included below
// because the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(PicturesTest)
#include "test_pictures.moc"
