// Checking a question file without the board (triviada --check): the board's verdict, the
// encoding and line ends found, and each finding at its line, the strips fitted on the
// board's own labels.
#include "test_support.h"

#include "check/question_check.h"

#include <QDir>
#include <QtTest>

// Writes small question files into a temporary folder, runs question_check::check on them and
// compares the result's three parts: a failure, a survey and an ordered list of findings. Findings
// are flattened to short strings, so one table row can state the whole expected list. Each row's
// verdict is also held against readQuestionFile on the same path, which ties the checker to the
// loader. Other tests look at the Russian wording of the report and of single findings. The
// metatype lets an encoding be a table column.
Q_DECLARE_METATYPE(FileSurvey::Encoding)

namespace {

using question_check::Problem;

QString nameOf(Problem problem)
{
    // With no default label, a compiler that warns about unhandled enumerators points here when a
    // Problem is added.
    switch (problem) {
    case Problem::OddLineCount: return QStringLiteral("odd");
    case Problem::TooManyLines: return QStringLiteral("too many");
    case Problem::BlankLine: return QStringLiteral("blank");
    case Problem::BlankLineAtEnd: return QStringLiteral("blank at end");
    case Problem::MixedLineEnds: return QStringLiteral("mixed ends");
    case Problem::Shrunk: return QStringLiteral("shrunk");
    case Problem::Cut: return QStringLiteral("cut");
    case Problem::ControlCharacters: return QStringLiteral("controls");
    case Problem::Picture: return QStringLiteral("picture");
    case Problem::PictureName: return QStringLiteral("picture name");
    case Problem::LastLineEmpty: return QStringLiteral("last empty");
    case Problem::SingleByteLine: return QStringLiteral("single-byte");
    }
    // A value without a case gives an empty name, so its finding reads "3: " and matches no
    // expected row.
    return {};
}

// "line: problem" for each finding, in order.
QStringList findingsOf(const question_check::Result& result)
{
    QStringList out;
    // Repeats are kept: a text cut at both sizes must show as two equal entries, not one.
    for (const question_check::Finding& finding : result.findings)
        out << QStringLiteral("%1: %2").arg(finding.line).arg(nameOf(finding.problem));
    return out;
}

QByteArray numberedLines(int count)
{
    QByteArray out;
    for (int n = 1; n <= count; ++n)
        out += "line " + QByteArray::number(n) + "\n";
    return out;
}

} // namespace

// The tests share one temporary folder, so each writes under a name of its own; the rows of
// findingsAndVerdict overwrite one file in turn. A settings file left beside a question file would
// change that file's report.
class QuestionCheckTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void findingsAndVerdict_data();
    void findingsAndVerdict();
    void filesTheBoardCannotReadAreNotSurveyed_data();
    void filesTheBoardCannotReadAreNotSurveyed();
    void theReportNamesEachFindingWithItsLine();
    // The game's settings beside the file: what they set and each fault with its line; with
    // none, the board's own game.
    void theReportTellsTheSettings();
    void aShrunkTextNamesTheSizesOfTheBoard();

  private:
    QTemporaryDir dir_;
};

void QuestionCheckTest::initTestCase()
{
    prepareApplication();
    QVERIFY(dir_.isValid());
}

void QuestionCheckTest::findingsAndVerdict_data()
{
    // clang-format off
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("opens");           // the board's verdict
    QTest::addColumn<FileSurvey::Encoding>("encoding");
    QTest::addColumn<QStringList>("findings"); // "line: problem", in line order

    using E = FileSurvey::Encoding;
    const QByteArray longQuestion = QString::fromUtf8("Какой знак стоит здесь? ").repeated(40).toUtf8();
    const QByteArray wideQuestion = QByteArray("Какой дорожный знак ставят перед пешеходным "
                                               "переходом возле школы и что он означает для водителя");

    QTest::newRow("two pairs, nothing to say")
        << QByteArray("Вопрос 1\nОтвет 1\nВопрос 2\nОтвет 2\n") << true << E::Utf8 << QStringList();
    QTest::newRow("Windows-1251 with CR LF")
        << cp1251("Вопрос\r\nОтвет\r\n") << true << E::SingleByte << QStringList();
    QTest::newRow("UTF-8 with a byte-order mark, lone CRs")
        << QByteArray("\xEF\xBB\xBFВопрос\rОтвет\r") << true << E::Utf8 << QStringList();
    QTest::newRow("a tab is white space, no control")
        << QByteArray("Вопрос\tпервый\nОтвет\n") << true << E::Utf8 << QStringList();
    QTest::newRow("a Windows-1251 pair after UTF-8 ones is read in Windows-1251")
        << QByteArray("Вопрос\nОтвет\n") + cp1251("Вопрос 2\nОтвет 2\n") << true
        << E::Utf8AndSingleByte << QStringList{"3: single-byte", "4: single-byte"};
    // The length is given because the text holds NULs, at which a plain literal would end: two
    // bytes of mark and four units of two bytes make 10.
    QTest::newRow("UTF-16 with a byte-order mark")
        << QByteArray("\xFF\xFEq\0\n\0a\0\n\0", 10) << true << E::Utf16Le << QStringList();
    QTest::newRow("ASCII without a final break")
        << QByteArray("q\na") << true << E::Ascii << QStringList();
    QTest::newRow("an empty file") << QByteArray() << true << E::Ascii << QStringList();
    QTest::newRow("the last question has no answer")
        << QByteArray("q1\na1\nq2\n") << false << E::Ascii << QStringList{"3: odd"};
    QTest::newRow("201 lines")
        << numberedLines(201) << false << E::Ascii << QStringList{"201: too many"};
    QTest::newRow("a blank line between pairs makes the count odd")
        << QByteArray("q1\na1\n\nq2\na2\n") << false << E::Ascii
        << QStringList{"3: blank", "5: odd"};
    // Eight lines are an even count, so the file opens, but the pairs become (q1, a1), (empty,
    // q2), (a2, empty), (q3, a3). Only the findings tell the host.
    QTest::newRow("two blank lines between pairs shift the pairs between them")
        << QByteArray("q1\na1\n\nq2\na2\n\nq3\na3\n") << true << E::Ascii
        << QStringList{"3: blank", "6: blank"};
    // Three lines are odd, but the empty last one is named as the cause in place of "odd".
    QTest::newRow("an empty line after the last answer")
        << QByteArray("q\r\na\r\n\r\n") << false << E::Ascii
        << QStringList{"3: last empty", "3: blank at end"};
    QTest::newRow("LF lines among CR LF ones")
        << QByteArray("q1\r\na1\r\nq2\na2\r\nq3\na3\r\n") << true << E::Ascii
        << QStringList{"3: mixed ends"};
    QTest::newRow("one CR among LF lines, and a CR LF")
        << QByteArray("q1\na1\rq2\na2\r\nq3\na3\n") << true << E::Ascii
        << QStringList{"2: mixed ends", "4: mixed ends"};
    QTest::newRow("NUL, ESC and DEL")
        << QByteArray("q\0x\na\x1b[0m\x7f\n", 11) << true << E::Ascii
        << QStringList{"1: controls", "2: controls"};
    QTest::newRow("a long question is cut at both sizes")
        << longQuestion + "\nОтвет\n" << true << E::Utf8 << QStringList{"1: cut", "1: cut"};
    QTest::newRow("a wide question shrinks at both sizes")
        << wideQuestion + "\nДа\n" << true << E::Utf8 << QStringList{"1: shrunk", "1: shrunk"};
    QTest::newRow("a long answer of a refused file is still fitted")
        << QByteArray("q\n") + longQuestion + "\nq2\n" << false << E::Utf8
        << QStringList{"2: cut", "2: cut", "3: odd"};
    // clang-format on
}

void QuestionCheckTest::findingsAndVerdict()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, opens);
    QFETCH(FileSurvey::Encoding, encoding);
    QFETCH(QStringList, findings);

    const QString path = dir_.filePath(QStringLiteral("tur"));
    QVERIFY(writeFile(path, content));
    const question_check::Result result = question_check::check(path);
    // The verdict is the loader's own.
    QCOMPARE(!result.failure, std::holds_alternative<QuestionBank>(readQuestionFile(path)));
    QCOMPARE(!result.failure, opens);
    // Refused rows must have a survey as well, and this check has to precede the dereference
    // below.
    QVERIFY(result.survey);
    QCOMPARE(result.survey->encoding, encoding);
    QCOMPARE(findingsOf(result), findings);
}

void QuestionCheckTest::filesTheBoardCannotReadAreNotSurveyed_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<LoadError>("error");
    QTest::newRow("missing") << QStringLiteral("no such file") << LoadError::NotFound;
    // The dot makes the path name the temporary folder itself, which exists but is no regular
    // file.
    QTest::newRow("a folder") << QStringLiteral(".") << LoadError::NotRegularFile;
}

void QuestionCheckTest::filesTheBoardCannotReadAreNotSurveyed()
{
    QFETCH(QString, name);
    QFETCH(LoadError, error);
    const question_check::Result result = question_check::check(dir_.filePath(name));
    QVERIFY(result.failure);
    QCOMPARE(result.failure->error, error);
    // The absent survey tells a file that could not be read from one that was read and refused.
    QVERIFY(!result.survey);
    QVERIFY(result.findings.empty());
}

// The host reads the sizes as the board's: the window as it opens, and the projector's screen
// (not the client area a full-screen window has below its menu bar).
void QuestionCheckTest::aShrunkTextNamesTheSizesOfTheBoard()
{
    const QString path = dir_.filePath(QStringLiteral("sizes"));
    QVERIFY(writeFile(path, QByteArray("Какой дорожный знак ставят перед пешеходным переходом "
                                       "возле школы и что он означает для водителя\nДа\n")));
    const question_check::Result result = question_check::check(path);
    QCOMPARE(result.findings.size(), std::size_t(2));
    QVERIFY2(result.findings[0].text.contains(QStringLiteral("при 934×616")),
             qPrintable(result.findings[0].text));
    QVERIFY2(result.findings[1].text.contains(QStringLiteral("при 1920×1080")),
             qPrintable(result.findings[1].text));
}

void QuestionCheckTest::theReportNamesEachFindingWithItsLine()
{
    const QString path = dir_.filePath(QStringLiteral("report"));
    // Three lines ending in CR LF, LF and CR LF, so both the odd count and the one stray LF have
    // to be reported.
    QVERIFY(writeFile(path, cp1251("Вопрос\r\nОтвет\nВопрос 2\r\n")));
    const question_check::Result result = question_check::check(path);
    const QStringList lines = question_check::report(result, path).split(QLatin1Char('\n'));
    // value() gives an empty string past the end, so a report that is too short fails a comparison
    // instead of an index.
    QCOMPARE(lines.value(0), QStringLiteral("Файл вопросов: ") + path);
    QCOMPARE(lines.value(1), QStringLiteral("Кодировка: Windows-1251: текст не в UTF-8, а в "
                                            "Windows-1251 читается как русский (кодировка по "
                                            "умолчанию)."));
    QCOMPARE(lines.value(2), QStringLiteral("Концы строк: смешанные: LF — 1, CR LF — 2."));
    QCOMPARE(lines.value(3), QStringLiteral("Строк: 3."));
    QCOMPARE(lines.value(4), QStringLiteral("Замечания:"));
    QVERIFY(lines.value(5).startsWith(QStringLiteral("  строка 2: строка кончается на LF")));
    QVERIFY(lines.value(6).startsWith(
        QStringLiteral("  строка 3: в файле нечётное число строк: 3, у вопроса в "
                       "строке 3 нет строки с ответом. Табло не откроет")));
    QVERIFY(lines.value(7).startsWith(QStringLiteral("Итог: табло не откроет этот файл. Файл "
                                                     "вопросов «%1»: в файле нечётное число "
                                                     "строк: 3,")
                                          .arg(path)));
}

void QuestionCheckTest::theReportTellsTheSettings()
{
    const QString path = dir_.filePath(QStringLiteral("settings"));
    QVERIFY(writeFile(path, QByteArray("Вопрос\nОтвет\n")));
    // Taken before the settings file exists, so this report has to show the defaults.
    QString report = question_check::report(question_check::check(path), path);
    QVERIFY2(report.contains(QStringLiteral("Настроек игры нет (%1.настройки): команды «1 "
                                            "КОМАНДА» и «2 КОМАНДА», отсчёт 5 с, 1 балл")
                                 .arg(path)),
             qPrintable(report));
    QVERIFY(writeFile(path + QStringLiteral(".настройки"),
                      QByteArray("команда 1 = Зебра\nотсчёт = 99\nбаллы 1 = 2\n")));
    report = question_check::report(question_check::check(path), path);
    QVERIFY2(
        report.contains(QStringLiteral("  команды: «Зебра» и «2 КОМАНДА» (обычная подпись)\n"
                                       "  отсчёт: 5 с\n  баллы: 1 за вопрос; вопрос 1: 2 б.\n")),
        qPrintable(report));
    QVERIFY2(report.contains(QStringLiteral("  строка 2: 99 вне пределов от 5 до 60\n")),
             qPrintable(report));
    // A fault in the settings does not change the verdict on the question file.
    QVERIFY(report.contains(QStringLiteral("Итог: табло откроет этот файл.")));
}

QTEST_MAIN(QuestionCheckTest)
#include "test_question_check.moc"
