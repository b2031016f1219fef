// The encodings a question file is read in. Windows-1251 and UTF-8 files, as hosts have
// always written them, read exactly as written: many real-looking Russian files, short ones
// above all, each with both kinds of line end.
#include "russian_texts.h"

#include "questions/question_file.h"

#include <QBuffer>
#include <QFile>
#include <QtTest>

namespace {

QStringList bankLines(const LoadOutcome& outcome)
{
    const auto* bank = std::get_if<QuestionBank>(&outcome);
    if (!bank)
        return {QStringLiteral("refused")};
    QStringList out;
    for (int n = 1; n <= bank->kol; ++n)
        out << bank->Vopros[n] << bank->Otvet[n];
    return out;
}

QStringList read(QByteArray bytes)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return bankLines(readQuestionBank(buffer));
}

} // namespace

class QuestionEncodingsTest : public QObject {
    Q_OBJECT
  private slots:
    void windows1251AndUtf8FilesReadAsWritten_data();
    void windows1251AndUtf8FilesReadAsWritten();
    void theExampleGameReadsAlikeInBothEncodings();
};

void QuestionEncodingsTest::windows1251AndUtf8FilesReadAsWritten_data()
{
    QTest::addColumn<QByteArray>("encoding");
    QTest::addColumn<QByteArray>("lineEnd");
    QTest::addColumn<QByteArray>("bom");
    QTest::newRow("Windows-1251, CR LF")
        << QByteArray("CP1251") << QByteArray("\r\n") << QByteArray();
    QTest::newRow("Windows-1251, LF") << QByteArray("CP1251") << QByteArray("\n") << QByteArray();
    QTest::newRow("UTF-8, LF") << QByteArray("UTF-8") << QByteArray("\n") << QByteArray();
    QTest::newRow("UTF-8, CR LF") << QByteArray("UTF-8") << QByteArray("\r\n") << QByteArray();
    QTest::newRow("UTF-8 with a byte-order mark, CR LF")
        << QByteArray("UTF-8") << QByteArray("\r\n") << QByteArray("\xEF\xBB\xBF");
}

// Every file reads as the lines it was written from; none is taken for another encoding.
void QuestionEncodingsTest::windows1251AndUtf8FilesReadAsWritten()
{
    QFETCH(QByteArray, encoding);
    QFETCH(QByteArray, lineEnd);
    QFETCH(QByteArray, bom);
    const std::vector<russian_texts::Lines> files = russian_texts::files();
    QVERIFY(files.size() > 100);
    int checked = 0;
    for (const russian_texts::Lines& lines : files) {
        const QByteArray bytes =
            bom + russian_texts::encode(lines, encoding.constData(), lineEnd.constData());
        const QStringList got = read(bytes);
        if (got != lines)
            QFAIL(qPrintable(QStringLiteral("read as\n%1\ninstead of\n%2")
                                 .arg(got.join(QLatin1Char('\n')), lines.join(QLatin1Char('\n')))));
        ++checked;
    }
    QCOMPARE(checked, int(files.size()));
}

void QuestionEncodingsTest::theExampleGameReadsAlikeInBothEncodings()
{
    QFile utf8(QStringLiteral(TRIVIADA_EXAMPLES "/tur"));
    QFile windows1251(QStringLiteral(TRIVIADA_EXAMPLES "/tur-windows-1251"));
    QVERIFY(utf8.open(QIODevice::ReadOnly) && windows1251.open(QIODevice::ReadOnly));
    const QStringList game = read(utf8.readAll());
    QCOMPARE(game.size(), 36);
    QCOMPARE(read(windows1251.readAll()), game);
}

QTEST_GUILESS_MAIN(QuestionEncodingsTest)
#include "test_question_encodings.moc"
