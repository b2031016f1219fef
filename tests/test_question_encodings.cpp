// The encodings and kinds of file a question file is read from. Windows-1251 and UTF-8 files,
// as hosts have always written them, read exactly as written: many real-looking Russian files,
// short ones above all, each with both kinds of line end. The same files in DOS 866 and KOI8-R
// read right or are refused naming their encoding, never shown wrong. And a table of files as
// Notepad, Word, Excel and LibreOffice save them, each read as its lines or refused saying
// what it is and what to do.
#include "russian_texts.h"

#include "questions/question_file.h"

#include <QBuffer>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

// Feeds bytes from memory to readQuestionBank and compares the outcome: either the questions and
// answers as one flat list of lines, or a refusal with its error and its Russian message. The
// helpers build the UTF-16 texts and the starts of ZIP archives by hand; most other bytes come
// from russian_texts::encode. Three tests run the whole set of russian_texts::files() through one
// encoding or another, and the last table gives each kind of file a row, which must either open or
// be refused.
Q_DECLARE_METATYPE(LoadError)

namespace {

// A refusal becomes a list of one entry. A bank gives two entries for each question, so its list
// has an even length and can never equal that of a refusal, not even when the file holds no
// questions.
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

// Takes the bytes by value because QBuffer works on a non-const array it does not own; the copy
// lives until the read is over.
LoadOutcome outcomeOf(QByteArray bytes)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return readQuestionBank(buffer);
}

QStringList read(const QByteArray& bytes) { return bankLines(outcomeOf(bytes)); }

QByteArray utf16(const QString& text, bool little, bool bom)
{
    QByteArray out;
    if (bom)
        out += little ? "\xFF\xFE" : "\xFE\xFF";
    // Goes by UTF-16 units, not by letters, so an emoji is written as its two surrogates. В,
    // U+0412, becomes 12 04 in little endian and 04 12 in big endian.
    for (QChar c : text) {
        const char high = char(c.unicode() >> 8);
        const char low = char(c.unicode() & 0xFF);
        out.append(little ? low : high).append(little ? high : low);
    }
    return out;
}

QString crlf(const QStringList& lines)
{
    QString text;
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    return text;
}

// The start of a ZIP archive whose first members are `names`, as Word, Excel and LibreOffice
// write their documents: each member's local header, its name and a few compressed bytes.
QByteArray zipStart(const QList<QByteArray>& names)
{
    QByteArray out;
    for (const QByteArray& name : names) {
        // A local header is 30 bytes long and the name follows it: 10 fixed bytes and 16 of filler
        // here, then two for the name's length and two for an extra field of length zero. The
        // explicit 10 is needed because the literal holds NULs.
        out += QByteArray("PK\x03\x04\x14\0\x06\0\x08\0", 10) + QByteArray(16, '\x01');
        out += char(name.size()) + QByteArray(1, '\0') + QByteArray(2, '\0') + name;
        out += QByteArray("\xAD\x92\x4D\x4F\xC3\x30\x0C\x86\xEF\x48\xFC\x87", 12);
    }
    return out;
}

} // namespace

class QuestionEncodingsTest : public QObject {
    Q_OBJECT
  private slots:
    void windows1251AndUtf8FilesReadAsWritten_data();
    void windows1251AndUtf8FilesReadAsWritten();
    void theExampleGameReadsAlikeInBothEncodings();
    void anyLineAloneInWindows1251AmongUtf8OnesReadsAsWritten();
    void dosAndKoi8FilesReadRightOrAreRefusedNamingTheirEncoding_data();
    void dosAndKoi8FilesReadRightOrAreRefusedNamingTheirEncoding();
    void filesAsEditorsSaveThem_data();
    void filesAsEditorsSaveThem();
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
        // Compared by hand so that a failure prints both files whole; QCOMPARE on lists would show
        // only the first entry that differs. A refused file shows as the single word "refused".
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
    // 36 lines are 18 questions. Without this count two refused files would compare equal in the
    // next check.
    QCOMPARE(game.size(), 36);
    QCOMPARE(read(windows1251.readAll()), game);
}

// The shortest Windows-1251 texts there are: one line, a word or a letter, among UTF-8 lines.
void QuestionEncodingsTest::anyLineAloneInWindows1251AmongUtf8OnesReadsAsWritten()
{
    QStringList texts;
    for (const russian_texts::Lines& lines : russian_texts::files())
        texts << lines;
    texts.removeDuplicates();
    QVERIFY(texts.size() > 50);
    // Three lines, so that the text under test becomes the fourth, the answer to question 2, and
    // the count is even.
    const QByteArray before = QStringLiteral("Вопрос\nОтвет\nВопрос 2\n").toUtf8();
    for (const QString& text : texts) {
        // Only texts with Russian letters matter here, as plain ASCII has the same bytes in both
        // encodings. Ё and ё are listed apart because they lie outside the range from А to я.
        if (!text.contains(QRegularExpression(QStringLiteral("[А-яЁё]"))))
            continue;
        const QStringList lines{QStringLiteral("Вопрос"), QStringLiteral("Ответ"),
                                QStringLiteral("Вопрос 2"), text};
        QCOMPARE(read(before + russian_texts::encode(text, "CP1251")), lines);
    }
}

void QuestionEncodingsTest::dosAndKoi8FilesReadRightOrAreRefusedNamingTheirEncoding_data()
{
    QTest::addColumn<QByteArray>("encoding");
    QTest::addColumn<QString>("name");    // as the refusal names it
    QTest::addColumn<int>("readAtLeast"); // of every hundred files
    QTest::newRow("DOS 866") << QByteArray("CP866") << QStringLiteral("DOS (866)") << 95;
    QTest::newRow("KOI8-R") << QByteArray("KOI8-R") << QStringLiteral("KOI8-R") << 95;
}

void QuestionEncodingsTest::dosAndKoi8FilesReadRightOrAreRefusedNamingTheirEncoding()
{
    QFETCH(QByteArray, encoding);
    QFETCH(QString, name);
    QFETCH(int, readAtLeast);
    const std::vector<russian_texts::Lines> files = russian_texts::files();
    int readRight = 0;
    for (const russian_texts::Lines& written : files) {
        // The expected lines are those after saved(), not the written ones: neither encoding has
        // the long dash or the quotes « », so a text with them cannot come back as written.
        const russian_texts::Lines lines = russian_texts::saved(written, encoding.constData());
        const LoadOutcome outcome = outcomeOf(russian_texts::encode(lines, encoding.constData()));
        // A refusal is accepted only for an unsure encoding whose name the message gives; it is
        // left out of readRight and so counts against the limit below.
        if (const auto* failure = std::get_if<LoadFailure>(&outcome)) {
            const QString message = describeFailure(*failure, QStringLiteral("tur"));
            QVERIFY2(failure->error == LoadError::UnsureEncoding && message.contains(name),
                     qPrintable(message));
            continue;
        }
        QCOMPARE(bankLines(outcome), lines);
        ++readRight;
    }
    qInfo("%d of %d files read right, the others refused naming %s", readRight, int(files.size()),
          qPrintable(name));
    // Multiplied out so that integer division rounds nothing away: with 200 files and a limit of
    // 95, 190 read give 19000 against 19000 and pass, 189 give 18900 and fail.
    QVERIFY2(readRight * 100 >= readAtLeast * int(files.size()),
             qPrintable(QStringLiteral("%1 of %2 read").arg(readRight).arg(files.size())));
}

void QuestionEncodingsTest::filesAsEditorsSaveThem_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines"); // question 1, answer 1, ...: the file opens
    QTest::addColumn<QString>("refusal");   // else words of the refusal
    QTest::addColumn<LoadError>("error");

    const QStringList game = russian_texts::files().back();
    const QStringList two{QStringLiteral("Столица России?"), QStringLiteral("Москва"),
                          QStringLiteral("Сколько колёс у велосипеда?"), QStringLiteral("Два")};
    const QByteArray two1251 = russian_texts::encode(two, "CP1251");
    const QByteArray twoUtf8 = russian_texts::encode(two, "UTF-8");
    const QStringList none;
    // NotFound only fills the column: with an empty refusal the test returns before it looks at
    // the error.
    const auto opens = [&](const char* row, const QByteArray& bytes, const QStringList& lines) {
        QTest::newRow(row) << bytes << lines << QString() << LoadError::NotFound;
    };
    // The words must not be empty, or the row would be checked as a file that opens, with no
    // lines.
    const auto refused = [&](const char* row, const QByteArray& bytes, const QString& words,
                             LoadError error) {
        QTest::newRow(row) << bytes << none << words << error;
    };

    opens("Notepad, ANSI (Windows-1251)", russian_texts::encode(game, "CP1251"), game);
    opens("Notepad, UTF-8", russian_texts::encode(game, "UTF-8"), game);
    opens("Notepad, UTF-8 with BOM", "\xEF\xBB\xBF" + russian_texts::encode(game, "UTF-8"), game);
    opens("Notepad, Unicode (UTF-16 LE with BOM)", utf16(crlf(game), true, true), game);
    opens("Notepad, Unicode big endian (UTF-16 BE with BOM)", utf16(crlf(game), false, true), game);
    opens("UTF-16 LE without BOM, Russian text", utf16(crlf(game), true, false), game);
    opens("UTF-16 BE without BOM, Russian text", utf16(crlf(two), false, false), two);
    // Latin letters beyond ASCII, and an emoji in two units: with no mark to state the byte order,
    // a refusal is expected here and not a guess.
    refused("UTF-16 LE without BOM, not only letters",
            utf16(QStringLiteral("Łódź?\r\nMiasto 😀\r\n"), true, false), "UTF-16",
            LoadError::Utf16Unsure);
    const QStringList gameDos = russian_texts::saved(game, "CP866");
    const QStringList gameKoi8 = russian_texts::saved(game, "KOI8-R");
    opens("Word, plain text, MS-DOS (866)", russian_texts::encode(gameDos, "CP866"), gameDos);
    opens("Word, plain text, KOI8-R", russian_texts::encode(gameKoi8, "KOI8-R"), gameKoi8);
    refused("KOI8-R, a question of one word and a one-letter answer",
            russian_texts::encode({"Кто?", "Я"}, "KOI8-R"), "скорее всего, в KOI8-R",
            LoadError::UnsureEncoding);
    opens("UTF-8, one line typed in Windows-1251",
          twoUtf8.left(twoUtf8.indexOf('\n') + 1) +
              russian_texts::encode(two[1] + QStringLiteral("\r\n"), "CP1251") +
              russian_texts::encode(two.mid(2), "UTF-8"),
          two);
    opens("UTF-8, Windows-1251 pairs appended", twoUtf8 + russian_texts::encode(game, "CP1251"),
          two + game);
    refused("UTF-8, one Windows-1251 letter inside a UTF-8 line",
            twoUtf8 + russian_texts::encode(QStringLiteral("Где "), "UTF-8") +
                russian_texts::encode(QStringLiteral("ё"), "CP1251") + "\r\n",
            "строка 5 записана в двух кодировках: в ней есть буквы в UTF-8, а с 5-го знака",
            LoadError::MixedLine);
    opens("a UTF-8 BOM before Windows-1251", "\xEF\xBB\xBF" + two1251, two);
    refused("Excel, CSV (;)",
            russian_texts::encode({"Столица России?;Москва", "Сколько колёс?;Два"}, "CP1251"),
            "строки таблицы: ячейки в них разделены знаком «;»", LoadError::Spreadsheet);
    // The first row has two semicolons and the others one, so the rows agree only when the one
    // inside quotes is passed over.
    refused("Excel, CSV with a quoted cell",
            russian_texts::encode(
                {"\"Куда; и зачем?\";Туда", "Вопрос 2;Ответ 2", "Вопрос 3;Ответ 3"}, "UTF-8"),
            "знаком «;»", LoadError::Spreadsheet);
    refused("Excel, Text (tab-separated)",
            russian_texts::encode({"Столица России?\tМосква", "Сколько колёс?\tДва"}, "CP1251"),
            "ячейки в них разделены табуляцией", LoadError::Spreadsheet);
    refused("Excel, Unicode text (UTF-16 LE, tab-separated)",
            utf16(QStringLiteral("Столица России?\tМосква\r\nСколько колёс?\tДва\r\n"), true, true),
            "разделены табуляцией", LoadError::Spreadsheet);
    // Three lines are odd, but the refusal speaks of the table: telling the host to add an answer
    // would not help.
    refused("Calc, CSV (,) with headings and an odd count of lines",
            russian_texts::encode(
                {"№,Вопрос,Ответ", "1,Столица России?,Москва", "2,Сколько колёс?,Два"}, "UTF-8"),
            "разделены знаком «,», как таблицу сохраняют Excel, LibreOffice Calc и Google Таблицы "
            "(первая строка — заголовки «Вопрос», «Ответ»; в первом столбце номера вопросов). "
            "Табло читает вопрос и ответ на отдельных строках",
            LoadError::Spreadsheet);
    // The break inside the quotes makes three lines out of two rows, so rows cannot be told by
    // line ends alone.
    refused(
        "Calc, CSV (;) with a line break in a quoted cell",
        russian_texts::encode({"\"Что значит\nэтот знак?\";Стоп", "Сколько колёс?;Два"}, "UTF-8"),
        "в ячейках в кавычках есть переносы строк", LoadError::Spreadsheet);
    refused("Excel, CSV with sep=", russian_texts::encode({"sep=,", "Вопрос 1,Ответ 1"}, "UTF-8"),
            "первая строка «sep=» называет разделитель", LoadError::Spreadsheet);
    // Rows a table passes over: a blank one and a row of blanks between its rows.
    refused("Excel, CSV (;) with an empty row and a row of blanks",
            russian_texts::encode(
                {"Столица России?;Москва", "", "Сколько колёс?;Два", " \t ", "Сколько ног?;Четыре"},
                "CP1251"),
            "знаком «;»", LoadError::Spreadsheet);
    // Four rows with one comma each are refused, while the two and the six lines with commas below
    // open as text. Commas are common in sentences, so these rows together hold the border between
    // table and text.
    refused("Calc, CSV (,) of four questions, no headings",
            russian_texts::encode({"В1,О1", "В2,О2", "В3,О3", "В4,О4"}, "UTF-8"), "знаком «,»",
            LoadError::Spreadsheet);
    refused(
        "Writer, web page",
        russian_texts::encode({"<!DOCTYPE html>", "<html>", "<head>", "<meta charset=\"utf-8\">",
                               "</head>", "<body><p>Вопрос</p></body></html>"},
                              "UTF-8"),
        "не текстовый файл, а веб-страница (HTML)", LoadError::NotText);
    opens("a question and its answer with a comma each are text",
          russian_texts::encode({"Красный, жёлтый — что это?", "Светофор, конечно"}, "UTF-8"),
          {"Красный, жёлтый — что это?", "Светофор, конечно"});
    opens("questions that end in '?' and answers with a comma each are text",
          russian_texts::encode({"Красный, жёлтый — что это?", "Светофор, конечно", "Кто, где?",
                                 "Там, вон", "Что, когда?", "Вчера, днём"},
                                "UTF-8"),
          {"Красный, жёлтый — что это?", "Светофор, конечно", "Кто, где?", "Там, вон",
           "Что, когда?", "Вчера, днём"});
    opens("commas in some lines only are text",
          russian_texts::encode({"Кто, где?", "Там", "Что, когда?", "Вчера, днём"}, "UTF-8"),
          {"Кто, где?", "Там", "Что, когда?", "Вчера, днём"});
    opens("a question that begins with a tag is text",
          russian_texts::encode({"<html> — что это за слово?", "Тег"}, "UTF-8"),
          {"<html> — что это за слово?", "Тег"});
    // Counted plainly, both lines have two semicolons and would look like a table; outside quotes
    // the first has one and the second two.
    opens("a separator inside quotes makes the rows differ: text",
          russian_texts::encode({"\"Куда; и зачем?\";Туда", "Вопрос;Ответ;Ещё"}, "UTF-8"),
          {"\"Куда; и зачем?\";Туда", "Вопрос;Ответ;Ещё"});
    // Both lines have one semicolon, so the count alone would make a table of them; the empty
    // cell, here and in the next row, is what keeps them text.
    opens("a row with an empty first cell is text",
          russian_texts::encode({";Москва", "Сколько колёс?;Два"}, "UTF-8"),
          {";Москва", "Сколько колёс?;Два"});
    opens("a row with an empty last cell is text",
          russian_texts::encode({"Столица России?;", "Сколько колёс?;Два"}, "UTF-8"),
          {"Столица России?;", "Сколько колёс?;Два"});
    opens("semicolons in some lines only are text",
          russian_texts::encode({"Вопрос; подвопрос?", "Ответ", "Ещё вопрос", "Да; нет"}, "UTF-8"),
          {"Вопрос; подвопрос?", "Ответ", "Ещё вопрос", "Да; нет"});
    // The first two names are the same for .docx and .xlsx; only the third, under word/ or xl/,
    // tells them apart, so looking at the first member is not enough.
    refused("Word, .docx", zipStart({"[Content_Types].xml", "_rels/.rels", "word/document.xml"}),
            "не текстовый файл, а документ Word (.docx)", LoadError::NotText);
    refused("Excel, .xlsx", zipStart({"[Content_Types].xml", "_rels/.rels", "xl/workbook.xml"}),
            "таблица Excel (.xlsx)", LoadError::NotText);
    // An OpenDocument file begins with an uncompressed member called mimetype, so its content
    // follows its name directly; one string stands for both here.
    refused("LibreOffice Writer, .odt",
            zipStart({"mimetypeapplication/vnd.oasis.opendocument.text"}),
            "документ LibreOffice Writer (.odt)", LoadError::NotText);
    refused("LibreOffice Calc, .ods",
            zipStart({"mimetypeapplication/vnd.oasis.opendocument.spreadsheet"}),
            "таблица LibreOffice Calc (.ods)", LoadError::NotText);
    refused("WordPad, .rtf", QByteArray("{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl}\r\n\\par }"),
            "документ RTF", LoadError::NotText);
    refused("Word 97-2003, .doc",
            QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(504, '\0'),
            "(.doc, .xls)", LoadError::NotText);
    refused("a PDF", QByteArray("%PDF-1.7\n%\xE2\xE3\xCF\xD3\n"), "документ PDF",
            LoadError::NotText);
    refused("a PNG picture", QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16), "картинка",
            LoadError::NotText);
    opens("a tab typed inside a question",
          russian_texts::encode({"Вопрос\tс табуляцией", "Ответ"}, "UTF-8"),
          {"Вопрос\tс табуляцией", "Ответ"});
    opens("Notepad, nothing typed, UTF-8 with BOM", "\xEF\xBB\xBF", none);
    opens("Notepad, nothing typed, Unicode", "\xFF\xFE", none);
    opens("an empty file", QByteArray(), none);
    // Here the fifth line is empty and has to be deleted; in the next row it has text and needs an
    // answer added. The two cases have separate errors because the advice differs.
    refused("one empty line at the end", two1251 + "\r\n",
            "последняя строка файла (5) пустая, и из-за неё строк нечётное число. Удалите пустую "
            "строку",
            LoadError::LastLineEmpty);
    refused("an answer missing",
            two1251 + russian_texts::encode(QStringLiteral("Вопрос 3\r\n"), "CP1251"),
            "нечётное число строк: 5, у вопроса в строке 5 нет строки с ответом. Допишите",
            LoadError::OddLineCount);
}

// Each refusal names the file, what is wrong, where and what to do.
void QuestionEncodingsTest::filesAsEditorsSaveThem()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    QFETCH(QString, refusal);
    QFETCH(LoadError, error);
    const LoadOutcome outcome = outcomeOf(bytes);
    if (refusal.isEmpty()) {
        QCOMPARE(bankLines(outcome), lines);
        return;
    }
    // std::get throws on the other alternative, so this check comes first; a file that opened
    // shows the lines it was read as.
    QVERIFY2(std::holds_alternative<LoadFailure>(outcome),
             qPrintable(bankLines(outcome).join('|')));
    const LoadFailure& failure = std::get<LoadFailure>(outcome);
    QCOMPARE(failure.error, error);
    // Only put into the message and never opened, as the bytes came from memory; its Russian
    // letters must come through unchanged.
    const QString path = QStringLiteral("/home/ведущий/квиз/tur");
    const QString message = describeFailure(failure, path);
    QVERIFY2(message.contains(QStringLiteral("«%1»").arg(path)), qPrintable(message));
    QVERIFY2(message.contains(refusal), qPrintable(message));
}

// Makes a core application only, so nothing used here may need widgets or fonts.
QTEST_GUILESS_MAIN(QuestionEncodingsTest)
#include "test_question_encodings.moc"
