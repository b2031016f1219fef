// The question file: how lines are split, how the text is decoded, and what stops the
// program before the board opens.
#include "test_support.h"

#include "questions/question_file.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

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

QStringList bankLines(const QuestionBank& bank)
{
    QStringList out;
    for (int n = 1; n <= bank.kol; ++n)
        out << bank.Vopros[n] << bank.Otvet[n];
    return out;
}

} // namespace

class QuestionFileTest : public QObject {
    Q_OBJECT
  private slots:
    void readsLinesAndDecodes_data();
    void readsLinesAndDecodes();
    void rejectsFilesThatAreNotQuestionFiles_data();
    void rejectsFilesThatAreNotQuestionFiles();
    void failureMessagesNameThePathAndTheLine_data();
    void failureMessagesNameThePathAndTheLine();
    void loadQuestionsFillsTheBankFromTurInTheWorkingDirectory();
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
    QTest::newRow("CR LF across a chunk boundary")
        << straddle << QStringList{QString((1 << 20) - 1, QLatin1Char('y')), "answer"};
    QTest::newRow("Windows-1251 Russian")
        << cp1251("Что означает красный сигнал?\r\nСтоп, ждём. Ёлка №1\r\n")
        << QStringList{"Что означает красный сигнал?", "Стоп, ждём. Ёлка №1"};
    QTest::newRow("UTF-8 Russian") << QString("Где переходить улицу?\r\nПо зебре\r\n").toUtf8()
                                   << QStringList{"Где переходить улицу?", "По зебре"};
    QTest::newRow("UTF-8 with a byte-order mark")
        << ("\xEF\xBB\xBF" + QString("Вопрос\nОтвет").toUtf8()) << QStringList{"Вопрос", "Ответ"};
    QTest::newRow("one invalid UTF-8 byte makes the file Windows-1251")
        << (QString("Вопрос\n").toUtf8() + "\xC0")
        << QStringList{QString::fromUtf8("Р’РѕРїСЂРѕСЃ"), "А"};
    QTest::newRow("markup is ordinary text")
        << QByteArray("<b>x</b>\r\n&amp;") << QStringList{"<b>x</b>", "&amp;"};
    // clang-format on
}

void QuestionFileTest::readsLinesAndDecodes()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, lines);
    QBuffer buffer(&content);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    LoadOutcome outcome = readQuestionBank(buffer);
    QVERIFY2(std::holds_alternative<QuestionBank>(outcome), "the file should load");
    const QuestionBank& bank = std::get<QuestionBank>(outcome);
    QCOMPARE(int(bank.kol), int(lines.size() / 2));
    QCOMPARE(bankLines(bank), lines);
    QVERIFY(bank.Vopros[0].isEmpty() && bank.Otvet[0].isEmpty());
    for (int n = bank.kol + 1; n < kSlots; ++n)
        QVERIFY(bank.Vopros[n].isEmpty() && bank.Otvet[n].isEmpty());
}

void QuestionFileTest::rejectsFilesThatAreNotQuestionFiles_data()
{
    // clang-format off
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<LoadError>("error");
    QTest::addColumn<int>("line");

    QTest::newRow("no file") << "missing" << QByteArray() << LoadError::NotFound << 0;
    QTest::newRow("a folder") << "folder" << QByteArray() << LoadError::NotRegularFile << 0;
    QTest::newRow("a pipe") << "fifo" << QByteArray() << LoadError::NotRegularFile << 0;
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
        << "file" << QByteArray("\n") << LoadError::OddLineCount << 1;
    // clang-format on
}

void QuestionFileTest::rejectsFilesThatAreNotQuestionFiles()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, content);
    QFETCH(LoadError, error);
    QFETCH(int, line);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("tur");
    if (kind == "file" || kind == "unreadable")
        QVERIFY(writeFile(path, content));
    if (kind == "unreadable") {
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 0) == 0);
        if (::access(QFile::encodeName(path).constData(), R_OK) == 0)
            QSKIP("running with rights that read any file (root)");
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
    const QString message = describeFailure(failure, path);
    QVERIFY2(message.contains(path), qPrintable(message));
    QVERIFY2(message.contains(expected), qPrintable(message));
}

void QuestionFileTest::loadQuestionsFillsTheBankFromTurInTheWorkingDirectory()
{
    QTemporaryDir dir;
    QVERIFY(
        writeFile(dir.filePath("tur"), cp1251("Вопрос 1\r\nОтвет 1\r\nВопрос 2\r\nОтвет 2\r\n")));
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    const std::optional<LoadFailure> failure = Модуль1::LoadQuestions();
    QVERIFY(QDir::setCurrent(previous));
    QVERIFY(!failure);
    QCOMPARE(int(Модуль1::kol), 2);
    QCOMPARE(Модуль1::Vopros[2], QStringLiteral("Вопрос 2"));
    QCOMPARE(Модуль1::Otvet[1], QStringLiteral("Ответ 1"));
}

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
