// The question file: how lines are split, how the text is decoded, and what stops the
// program before the board opens.
#include "piece_device.h"
#include "test_support.h"
#include "unprivileged.h"

#include "questions/question_file.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

// QFETCH and addColumn carry their values in a QVariant, so both types need a metatype before a
// data table can have a column of them.
Q_DECLARE_METATYPE(LoadError)
Q_DECLARE_METATYPE(LoadFailure)

namespace {

QByteArray numberedLines(int count, const char* lineEnd, bool finalBreak)
{
    QByteArray out;
    for (int n = 1; n <= count; ++n) {
        out += "line " + QByteArray::number(n);
        if (n < count || finalBreak)
            out += lineEnd;
    }
    return out;
}

QStringList numberedTexts(int count)
{
    QStringList out;
    for (int n = 1; n <= count; ++n)
        out << QStringLiteral("line %1").arg(n);
    return out;
}

// Flattens the bank to question 1, answer 1, question 2 and so on, the order used by the `lines`
// columns. Slots count from 1, so the loop starts there and includes kol. The result has an even
// number of entries, two for a pair.
QStringList bankLines(const QuestionBank& bank)
{
    QStringList out;
    for (int n = 1; n <= bank.kol; ++n)
        out << bank.Vopros[n] << bank.Otvet[n];
    return out;
}

// Makes a refusal comparable with a list of lines. The single entry "refused" cannot be mistaken
// for a bank, because bankLines() gives an even number of entries.
QStringList linesOf(const LoadOutcome& outcome)
{
    const auto* bank = std::get_if<QuestionBank>(&outcome);
    return bank ? bankLines(*bank) : QStringList{QStringLiteral("refused")};
}

// A question file of about `bytes` bytes: three long lines of `word` over and over, each with
// another line break, and a last answer that is `last`.
QByteArray largeFile(const QByteArray& word, qsizetype bytes, const QByteArray& last)
{
    // Each long line takes a quarter of `bytes`, rounded down to whole words. With 20 << 20 bytes
    // and a two-byte letter that is 5242880 / 2 = 2621440 letters, which the expected rows write
    // as 5 << 19. Changing the divisor means changing those rows too.
    const QByteArray line = word.repeated(bytes / 4 / word.size());
    return line + "\r\n" + line + "\n" + line + "\r" + last;
}

} // namespace

// Qt Test runs the private slots in the order they are declared and takes the rows for a slot from
// the one with the same name plus _data. The tests that call LoadQuestions() or loadNumberedBank()
// work on the shared state of Модуль1; the others read into a bank of their own.
class QuestionFileTest : public QObject {
    Q_OBJECT
  private slots:
    void readsLinesAndDecodes_data();
    void readsLinesAndDecodes();
    void rejectsFilesThatAreNotQuestionFiles_data();
    void rejectsFilesThatAreNotQuestionFiles();
    void failureMessagesNameThePathAndTheLine_data();
    void failureMessagesNameThePathAndTheLine();
    void piecesOfAnyLengthReadAlike_data();
    void piecesOfAnyLengthReadAlike();
    void aReadFailureNamesTheWholeLinesBeforeIt_data();
    void aReadFailureNamesTheWholeLinesBeforeIt();
    void theBankKeepsItsTextsWhateverBecomesOfTheFile();
    void aTextDecodedBeforeIsNeverAnotherBanksText();
    void aHeadIsTheStartOfTheWholeText_data();
    void aHeadIsTheStartOfTheWholeText();
    void loadQuestionsFillsTheBankFromTurInTheWorkingDirectory();
    void loadQuestionsReadsAFileOfAnyNameWithItsPictures();
    void slotsOutsideTheTablesReadAsEmpty();
};

void QuestionFileTest::readsLinesAndDecodes_data()
{
    // clang-format off
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("lines"); // question 1, answer 1, question 2, ...

    const QString longLine(100000, QLatin1Char('x'));
    // A CR as the last byte of the reader's first 1 MiB chunk and its LF as the first of
    // the next must still make one line break.
    const QByteArray straddle = QByteArray((1 << 20) - 1, 'y') + "\r\nanswer";

    // No bytes means no lines, so kol is 0 and the load succeeds. An empty file is a bank without
    // questions, not a failure.
    QTest::newRow("empty file: no questions") << QByteArray() << QStringList();
    QTest::newRow("CR LF line ends")
        << QByteArray("q1\r\na1\r\nq2\r\na2\r\n") << QStringList{"q1", "a1", "q2", "a2"};
    QTest::newRow("LF line ends") << QByteArray("q1\na1\n") << QStringList{"q1", "a1"};
    QTest::newRow("lone CR line ends") << QByteArray("q1\ra1\r") << QStringList{"q1", "a1"};
    QTest::newRow("mixed line ends")
        << QByteArray("q1\r\na1\nq2\ra2") << QStringList{"q1", "a1", "q2", "a2"};
    QTest::newRow("CR CR LF is two breaks") << QByteArray("q1\r\r\n") << QStringList{"q1", ""};
    QTest::newRow("no break after the last line")
        << QByteArray("q1\r\na1") << QStringList{"q1", "a1"};
    // Two empty lines are an even count and load as a pair. A single break is refused as
    // LastLineEmpty, so emptiness alone does not decide the matter; the parity of the count does.
    QTest::newRow("two empty lines make an empty pair")
        << QByteArray("\r\n\r\n") << QStringList{"", ""};
    QTest::newRow("empty lines keep their place")
        << QByteArray("question\r\n\r\nthird\r\nfourth\r\n")
        << QStringList{"question", "", "third", "fourth"};
    QTest::newRow("spaces, commas and quotes kept")
        << QByteArray("  \"Quoted\", with commas ,  \r\n\ttab ")
        << QStringList{"  \"Quoted\", with commas ,  ", "\ttab "};
    QTest::newRow("200 lines with a final break")
        << numberedLines(200, "\r\n", true) << numberedTexts(200);
    QTest::newRow("200 lines without a final break")
        << numberedLines(200, "\n", false) << numberedTexts(200);
    QTest::newRow("a long line stays whole")
        << ("q\r\n" + longLine.toLatin1()) << QStringList{"q", longLine};
    // The y's fill offsets 0 to 1048574, so the CR lies at 1048575 and the LF at 1048576. Were the
    // two taken for separate breaks, an empty line would come between the y's and the answer.
    QTest::newRow("CR LF across a chunk boundary")
        << straddle << QStringList{QString((1 << 20) - 1, QLatin1Char('y')), "answer"};
    QTest::newRow("Windows-1251 Russian")
        << cp1251("Что означает красный сигнал?\r\nСтоп, ждём. Ёлка №1\r\n")
        << QStringList{"Что означает красный сигнал?", "Стоп, ждём. Ёлка №1"};
    QTest::newRow("UTF-8 Russian") << QString("Где переходить улицу?\r\nПо зебре\r\n").toUtf8()
                                   << QStringList{"Где переходить улицу?", "По зебре"};
    QTest::newRow("UTF-8 with a byte-order mark")
        << ("\xEF\xBB\xBF" + QString("Вопрос\nОтвет").toUtf8()) << QStringList{"Вопрос", "Ответ"};
    // The byte C0 occurs nowhere in valid UTF-8 and is the Cyrillic А in Windows-1251. The
    // encoding is chosen line by line, so the first line must still come out as UTF-8.
    QTest::newRow("a line not in UTF-8 is read in Windows-1251, the UTF-8 ones in UTF-8")
        << (QString("Вопрос\n").toUtf8() + "\xC0") << QStringList{"Вопрос", "А"};
    // The mark does not bind the file to UTF-8: it is dropped, and the lines after it are still
    // judged by their own bytes. Left in place, its three bytes would show up as letters in front
    // of the first question.
    QTest::newRow("a UTF-8 byte-order mark before Windows-1251 is no text")
        << ("\xEF\xBB\xBF" + cp1251("Вопрос\r\nОтвет\r\n")) << QStringList{"Вопрос", "Ответ"};
    QTest::newRow("a byte-order mark alone is the empty file")
        << QByteArray("\xEF\xBB\xBF") << QStringList();
    // The length is given because the literal contains zero bytes; without it QByteArray would
    // stop at the first one. In the little-endian order 12 04 is U+0412, and a line break is 0D 00
    // 0A 00, so breaks have to be found in units of two bytes.
    QTest::newRow("UTF-16 LE with a byte-order mark")
        << QByteArray("\xFF\xFE\x12\x04\x3e\x04\r\0\n\0\x1e\x04\r\0\n\0", 16)
        << QStringList{"Во", "О"};
    // The same first word with the bytes of each unit swapped, here with a bare LF and no break at
    // the end. The tab before the last letter must survive as text.
    QTest::newRow("UTF-16 BE with a byte-order mark")
        << QByteArray("\xFE\xFF\x04\x12\x04\x3e\0\n\0\t\x04\x1e", 12)
        << QStringList{"Во", "\tО"};
    // Tags and entities are not interpreted: "&amp;" stays five characters and does not turn into
    // an ampersand.
    QTest::newRow("markup is ordinary text")
        << QByteArray("<b>x</b>\r\n&amp;") << QStringList{"<b>x</b>", "&amp;"};
    // clang-format on
}

void QuestionFileTest::readsLinesAndDecodes()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, lines);
    // QBuffer reads from `content` itself and takes no copy, so the array has to outlive the
    // buffer.
    QBuffer buffer(&content);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    LoadOutcome outcome = readQuestionBank(buffer);
    QVERIFY2(std::holds_alternative<QuestionBank>(outcome), "the file should load");
    const QuestionBank& bank = std::get<QuestionBank>(outcome);
    QCOMPARE(int(bank.kol), int(lines.size() / 2));
    QCOMPARE(bankLines(bank), lines);
    // Questions are numbered from 1, so slot 0 has to stay empty whatever the file holds.
    QVERIFY(bank.Vopros[0].isEmpty() && bank.Otvet[0].isEmpty());
    // A short file must leave the rest of the table empty: with two questions, slots 3 to 100 are
    // checked.
    for (int n = bank.kol + 1; n <= 100; ++n) // the slots 1 to 100
        QVERIFY(bank.Vopros[n].isEmpty() && bank.Otvet[n].isEmpty());
}

// `kind` says what is put at the path, and `content` matters for "file" and "unreadable" alone.
// `line` is 0 where the refusal comes before a line has been read.
void QuestionFileTest::rejectsFilesThatAreNotQuestionFiles_data()
{
    // clang-format off
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<LoadError>("error");
    QTest::addColumn<int>("line");

    QTest::newRow("no file") << "missing" << QByteArray() << LoadError::NotFound << 0;
    QTest::newRow("a folder") << "folder" << QByteArray() << LoadError::NotRegularFile << 0;
    // Opening a pipe for reading normally waits for a writer, and none exists here. The kind of
    // file therefore has to be settled before such an open, or the test would hang.
    QTest::newRow("a pipe") << "fifo" << QByteArray() << LoadError::NotRegularFile << 0;
    // The link leads to a device that yields zero bytes without end. What counts is the target of
    // the link, not the link itself.
    QTest::newRow("a link to /dev/zero")
        << "devzero" << QByteArray() << LoadError::NotRegularFile << 0;
    QTest::newRow("no read permission")
        << "unreadable" << QByteArray("q\na\n") << LoadError::NotReadable << 0;
    QTest::newRow("200 lines and one empty line more")
        << "file" << (numberedLines(200, "\r\n", true) + "\r\n") << LoadError::TooManyLines << 201;
    QTest::newRow("201 lines") << "file" << numberedLines(201, "\n", false)
                               << LoadError::TooManyLines << 201;
    QTest::newRow("three lines") << "file" << QByteArray("q1\r\na1\r\nq2\r\n")
                                 << LoadError::OddLineCount << 3;
    QTest::newRow("one line break alone")
        << "file" << QByteArray("\n") << LoadError::LastLineEmpty << 1;
    QTest::newRow("an empty line after the last answer")
        << "file" << QByteArray("q\r\na\r\n\r\n") << LoadError::LastLineEmpty << 3;
    // clang-format on
}

void QuestionFileTest::rejectsFilesThatAreNotQuestionFiles()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, content);
    QFETCH(LoadError, error);
    QFETCH(int, line);

    if (kind == "unreadable" && unprivileged::runningAsRoot()) {
        // Root reads the file anyway: the row runs again as nobody.
        const QString fault =
            unprivileged::thisTestAsNobody(QTest::currentTestFunction(), QTest::currentDataTag());
        // An empty string means that the run as nobody passed; otherwise the text says what went
        // wrong. The return below keeps root from going on to the access check, which it could not
        // pass.
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        return;
    }
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Of the kinds in the table, "missing" matches none of the branches below, so nothing is
    // created and the path stays free.
    const QString path = dir.filePath("tur");
    if (kind == "file" || kind == "unreadable")
        QVERIFY(writeFile(path, content));
    if (kind == "unreadable") {
        // The content is written before this, since a file with mode 0 could no longer be opened
        // for writing by an ordinary user.
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 0) == 0);
        // Confirms that the permission really holds for this user. Without it, a system that
        // ignores the mode would make the row fail later with a misleading message.
        QVERIFY2(::access(QFile::encodeName(path).constData(), R_OK) != 0,
                 "this user reads a file without read permission");
    }
    if (kind == "folder")
        QVERIFY(QDir(dir.path()).mkdir("tur"));
    if (kind == "fifo")
        QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
    if (kind == "devzero")
        QVERIFY(QFile::link("/dev/zero", path));

    const LoadOutcome outcome = readQuestionFile(path);
    QVERIFY2(std::holds_alternative<LoadFailure>(outcome), "the file should be refused");
    const LoadFailure& failure = std::get<LoadFailure>(outcome);
    QCOMPARE(failure.error, error);
    QCOMPARE(failure.line, line);
}

// `expected` is a fragment of the message, not the whole of it, so the wording around it may
// change. The rows for TooManyLines and OddLineCount also require the line number.
void QuestionFileTest::failureMessagesNameThePathAndTheLine_data()
{
    // clang-format off
    QTest::addColumn<LoadFailure>("failure");
    QTest::addColumn<QString>("expected");

    QTest::newRow("missing") << LoadFailure{LoadError::NotFound, 0, {}} << "Не найден файл";
    QTest::newRow("folder") << LoadFailure{LoadError::NotRegularFile, 0, {}} << "не обычный файл";
    QTest::newRow("too long") << LoadFailure{LoadError::TooManyLines, 201, {}} << "строка 201";
    QTest::newRow("odd") << LoadFailure{LoadError::OddLineCount, 7, {}}
                         << "нечётное число строк: 7";
    // clang-format on
}

void QuestionFileTest::failureMessagesNameThePathAndTheLine()
{
    QFETCH(LoadFailure, failure);
    QFETCH(QString, expected);
    // A path with a placeholder in it must come out unchanged.
    const QString path = QStringLiteral("/home/host/квиз %1 %2/tur");
    // If the path were filled in first and the line number by a later arg(), the number would land
    // in the path's own %1. The check for the whole path below catches that.
    const QString message = describeFailure(failure, path);
    QVERIFY2(message.contains(path), qPrintable(message));
    QVERIFY2(message.contains(expected), qPrintable(message));
}

void QuestionFileTest::piecesOfAnyLengthReadAlike_data()
{
    // clang-format off
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<qint64>("claimedSize"); // what the device says its size is, -1: the truth
    QTest::addColumn<QStringList>("lines");

    const QByteArray ya = QString("я").toUtf8();
    const QString yaText = QString("я");
    // In pieces of three bytes the first is "q1\r" and the second starts with the LF. The reader
    // has to remember the CR from one piece to the next, or it would count an additional empty
    // line.
    QTest::newRow("CR LF split between pieces")
        << QByteArray("q1\r\na1\r\nq2\r\r\n") << qint64(-1) << QStringList{"q1", "a1", "q2", ""};
    QTest::newRow("UTF-8 letters split between pieces")
        << ("\xEF\xBB\xBF" + QString("Вопрос №1\nОтвет 😀\n").toUtf8()) << qint64(-1)
        << QStringList{"Вопрос №1", "Ответ 😀"};
    // The last line starts with UTF-8 letters and ends in a byte that UTF-8 does not allow. Such a
    // line is refused, unlike one whose sole high byte is C0, which is read in Windows-1251.
    QTest::newRow("a bad byte in the last piece, after UTF-8 in its line")
        << (QString("Вопрос\nОтвет").toUtf8() + "\xC0") << qint64(-1)
        << QStringList{"refused"};
    QTest::newRow("a Windows-1251 line in the last piece")
        << (QString("Вопрос\n").toUtf8() + cp1251("Ответ")) << qint64(-1)
        << QStringList{"Вопрос", "Ответ"};
    // Past 8 MiB the UTF-8 check runs beside the reading, past 16 MiB the memory is taken ahead.
    QTest::newRow("a large UTF-8 file")
        << largeFile(ya, 20 << 20, ya) << qint64(-1)
        << QStringList{yaText.repeated(5 << 19), yaText.repeated(5 << 19),
                       yaText.repeated(5 << 19), yaText};
    // Nothing but the last byte is outside UTF-8. It must turn its own line into Windows-1251,
    // where FF is я, and leave the three long lines before it as they are.
    QTest::newRow("a large file, one Windows-1251 byte at its very end")
        << largeFile(ya, 12 << 20, "\xFF") << qint64(-1)
        << QStringList{yaText.repeated(3 << 19), yaText.repeated(3 << 19),
                       yaText.repeated(3 << 19), "я"};
    // The three lines hold 3 × 6 = 18 MiB while the device claims 9. The claimed size can serve as
    // a hint at most; reading has to go on until the data ends.
    QTest::newRow("a file that has grown since it was opened")
        << largeFile(ya, 24 << 20, ya) << qint64(9 << 20)
        << QStringList{yaText.repeated(3 << 20), yaText.repeated(3 << 20),
                       yaText.repeated(3 << 20), yaText};
    // A size of 0 must not be taken for an empty file, so at least one read has to be tried.
    QTest::newRow("a file that says it is empty")
        << QByteArray("q\na\n") << qint64(0) << QStringList{"q", "a"};
    // clang-format on
}

// However the device hands out its bytes, the bank is the one read from the whole file at once.
void QuestionFileTest::piecesOfAnyLengthReadAlike()
{
    QFETCH(QByteArray, content);
    QFETCH(qint64, claimedSize);
    QFETCH(QStringList, lines);

    // The file read at once is compared with the expected lines first. If that fails, the fault is
    // not in the joining of pieces.
    QBuffer whole(&content);
    QVERIFY(whole.open(QIODevice::ReadOnly));
    QCOMPARE(linesOf(readQuestionBank(whole)), lines);
    // Small files go through in pieces of 1 to 5 bytes, which would take millions of reads for a
    // large one. For those, 1048575 is odd and so cuts a two-byte letter in half, while 3 << 20 is
    // more than one chunk of the reader.
    const bool large = content.size() > (1 << 20);
    for (const qint64 piece :
         large ? std::vector<qint64>{(1 << 20) - 1, 3 << 20} : std::vector<qint64>{1, 2, 3, 5}) {
        PieceDevice pieces(content, piece, -1, claimedSize);
        QVERIFY2(linesOf(readQuestionBank(pieces)) == lines,
                 qPrintable(QStringLiteral("in pieces of %1 bytes").arg(piece)));
    }
}

// `failAt` is the number of bytes delivered before the device fails, and `line` is the count of
// lines known to be complete by then.
void QuestionFileTest::aReadFailureNamesTheWholeLinesBeforeIt_data()
{
    // clang-format off
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<qint64>("failAt");
    QTest::addColumn<LoadError>("error");
    QTest::addColumn<int>("line");

    const QByteArray lines200 = numberedLines(200, "\r\n", true);
    QTest::newRow("at the start") << QByteArray("q\na\n") << qint64(0) << LoadError::ReadFailed << 0;
    QTest::newRow("inside line 3")
        << QByteArray("q1\na1\nq2\na2\n") << qint64(8) << LoadError::ReadFailed << 2;
    QTest::newRow("after a CR that may yet have its LF")
        << QByteArray("q1\r\na1\r\n") << qint64(7) << LoadError::ReadFailed << 1;
    QTest::newRow("right after line 200")
        << (lines200 + "more") << qint64(lines200.size()) << LoadError::ReadFailed << 200;
    QTest::newRow("once line 201 has begun")
        << (lines200 + "more") << qint64(lines200.size() + 1) << LoadError::TooManyLines << 201;
    // clang-format on
}

void QuestionFileTest::aReadFailureNamesTheWholeLinesBeforeIt()
{
    QFETCH(QByteArray, content);
    QFETCH(qint64, failAt);
    QFETCH(LoadError, error);
    QFETCH(int, line);

    // Byte by byte, and with the whole content within one piece: the error and the line must not
    // depend on how the bytes before the failure were grouped.
    for (const qint64 piece : {qint64(1), qint64(1 << 20)}) {
        PieceDevice failing(content, piece, failAt);
        const LoadOutcome outcome = readQuestionBank(failing);
        QVERIFY2(std::holds_alternative<LoadFailure>(outcome), "the file should be refused");
        QCOMPARE(std::get<LoadFailure>(outcome).error, error);
        QCOMPARE(std::get<LoadFailure>(outcome).line, line);
    }
}

// The bank holds the file's bytes in memory of its own: whatever later happens to the file,
// the texts stay as they were read.
void QuestionFileTest::theBankKeepsItsTextsWhateverBecomesOfTheFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("tur");
    // Seven bytes times 300000 are 2100000, so the question spans several chunks of 1 MiB.
    const QByteArray line = cp1251("Вопрос ").repeated(300000); // past the size of one read
    QVERIFY(writeFile(path, line + "\r\n" + cp1251("Ответ") + "\r\n"));
    const LoadOutcome outcome = readQuestionFile(path);
    QVERIFY(std::holds_alternative<QuestionBank>(outcome));
    const QuestionBank& bank = std::get<QuestionBank>(outcome);
    const QStringList read = bankLines(bank);
    QCOMPARE(read.value(1), QStringLiteral("Ответ"));

    QFile file(path);
    // ReadWrite does not truncate, so the same file is changed underneath the bank and not
    // replaced by a new one.
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.write(QByteArray(1000, 'z')) == 1000); // overwritten in place
    // If the bank looked at the file through a memory mapping, the overwritten bytes would show in
    // the question, and touching pages past the new end would crash the program.
    QVERIFY(file.resize(10));                           // cut short
    file.close();
    QVERIFY(bankLines(bank) == read);
    QVERIFY(QFile::remove(path));
    QVERIFY(bankLines(bank) == read);
}

// The texts decoded last are kept for the next time they are asked for; a bank let go and a new
// one read in its place, perhaps at the same address, must never get the old one's texts.
void QuestionFileTest::aTextDecodedBeforeIsNeverAnotherBanksText()
{
    // The bank is destroyed at the end of the round, so the next one may well get the same
    // address. Round 7 has to read "q7" even if "q6" was kept for that address and slot.
    for (int n = 0; n < 20; ++n) {
        QByteArray content = QByteArray("q") + QByteArray::number(n) + "\na\n";
        QBuffer buffer(&content);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        const LoadOutcome outcome = readQuestionBank(buffer);
        const QuestionBank& bank = std::get<QuestionBank>(outcome);
        QCOMPARE(bank.Vopros[1], QStringLiteral("q%1").arg(n));
        QCOMPARE(bank.Vopros[1], QStringLiteral("q%1").arg(n)); // and again, from what was kept
        QCOMPARE(bank.Otvet[1], QStringLiteral("a"));
    }
}

// `count` is in UTF-16 units, as in QString::left(), and not in bytes. One round of the mixed text
// is 10 bytes but 5 units, because the emoji takes two, so 1000 rounds are 5000 units and longer
// than the heads asked for.
void QuestionFileTest::aHeadIsTheStartOfTheWholeText_data()
{
    // clang-format off
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("count");

    const QByteArray mixed = QString("а€😀b").toUtf8().repeated(1000); // 2, 3, 4 and 1 bytes
    QTest::newRow("UTF-8 of every length, cut inside a letter") << (mixed + "\na") << 4001;
    // 4097 is odd and an emoji takes two units, so the head ends after the first half of the
    // 2049th. left() cuts there too, and head() has to return the same lone half.
    QTest::newRow("UTF-8 letters of four bytes, cut inside a pair") << (QString("😀").toUtf8().repeated(3000) + "\na") << 4097;
    QTest::newRow("UTF-8 letters of three bytes") << (QString("€").toUtf8().repeated(5000) + "\na") << 4097;
    // Ten letters against a count of 4097: the head is then the whole text, with no padding and no
    // read past its end.
    QTest::newRow("UTF-8 shorter than the head") << (QString("ж").toUtf8().repeated(10) + "\na") << 4097;
    QTest::newRow("Windows-1251") << (cp1251("Жук ").repeated(2000) + "\na") << 4097;
    QTest::newRow("Windows-1251 shorter than the head") << (cp1251("Жук") + "\na") << 4097;
    // The mark is not part of the text, so the head starts at the first letter and the mark uses
    // up none of the count.
    QTest::newRow("UTF-8 with a byte-order mark") << ("\xEF\xBB\xBF" + mixed + "\na") << 4097;
    // clang-format on
}

void QuestionFileTest::aHeadIsTheStartOfTheWholeText()
{
    QFETCH(QByteArray, content);
    QFETCH(int, count);
    QBuffer buffer(&content);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    const LoadOutcome outcome = readQuestionBank(buffer);
    QVERIFY(std::holds_alternative<QuestionBank>(outcome));
    // The reference points into `outcome`, which therefore has to live until the last comparison.
    const StoredText& question = std::get<QuestionBank>(outcome).Vopros.stored(1);
    QCOMPARE(question.head(count), question.text().left(count));
    // A StoredText can also be made from a string instead of from the bytes of a file. Both have
    // to cut the head at the same place.
    const StoredText given(question.text());
    QCOMPARE(given.head(count), question.head(count));
}

void QuestionFileTest::loadQuestionsFillsTheBankFromTurInTheWorkingDirectory()
{
    QTemporaryDir dir;
    QVERIFY(
        writeFile(dir.filePath("tur"), cp1251("Вопрос 1\r\nОтвет 1\r\nВопрос 2\r\nОтвет 2\r\n")));
    const QString previous = QDir::currentPath();
    // The default name "tur" is relative, so the working folder decides which file is loaded.
    QVERIFY(QDir::setCurrent(dir.path()));
    const std::optional<LoadFailure> failure = Модуль1::LoadQuestions();
    // The old folder is restored before the result is checked. A failed QVERIFY returns at once
    // and would leave later tests in a folder that QTemporaryDir deletes.
    QVERIFY(QDir::setCurrent(previous));
    QVERIFY(!failure);
    QCOMPARE(int(Модуль1::kol), 2);
    QCOMPARE(Модуль1::Vopros[2], QStringLiteral("Вопрос 2"));
    QCOMPARE(Модуль1::Otvet[1], QStringLiteral("Ответ 1"));
}

// A file named on the command line is read wherever it lies, whatever the working folder
// holds, and the pictures its lines name are looked for beside it.
void QuestionFileTest::loadQuestionsReadsAFileOfAnyNameWithItsPictures()
{
    QTemporaryDir dir;
    // A decoy with one question of its own. If LoadQuestions() looked in the working folder, the
    // question compared below would be "В".
    QVERIFY(writeFile(dir.filePath("tur"), "В\nО\n"));
    QVERIFY(QDir(dir.path()).mkdir("игра"));
    const QString named = dir.filePath("игра/вопросы ПДД.txt");
    QVERIFY(writeFile(named, QStringLiteral("Что за знак? [znaki/1.svg]\nСтоп\n").toUtf8()));
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    Модуль1::questionFile = named;
    const std::optional<LoadFailure> failure = Модуль1::LoadQuestions();
    // The default name goes back before the checks, because a failed one would return and leave
    // the later loads pointing at a deleted file.
    Модуль1::questionFile = Модуль1::kQuestionFileName;
    QVERIFY(QDir::setCurrent(previous));
    QVERIFY(!failure);
    QCOMPARE(int(Модуль1::kol), 1);
    // The bracketed name is taken off the line together with the blank before it, and turns up in
    // `pictures` under the same question number.
    QCOMPARE(Модуль1::Vopros[1], QStringLiteral("Что за знак?"));
    QCOMPARE(Модуль1::pictures.name(PictureSide::Question, 1), QStringLiteral("znaki/1.svg"));
    // The folder is that of the file and not the working folder, which here is its parent.
    QCOMPARE(Модуль1::pictures.folder, dir.filePath("игра"));
}

// slotText() answers an index outside the table with an empty text. Slot 100 is the last that
// holds one, 101 is the first beyond it, and -1 tests the lower end.
void QuestionFileTest::slotsOutsideTheTablesReadAsEmpty()
{
    loadNumberedBank(100);
    QCOMPARE(Модуль1::slotText(Модуль1::Vopros, 100), QStringLiteral("Q100"));
    QVERIFY(Модуль1::slotText(Модуль1::Vopros, 101).isEmpty());
    QVERIFY(Модуль1::slotText(Модуль1::Otvet, 105).isEmpty());
    QVERIFY(Модуль1::slotText(Модуль1::Otvet, -1).isEmpty());
}

QTEST_GUILESS_MAIN(QuestionFileTest)
#include "test_question_file.moc"
