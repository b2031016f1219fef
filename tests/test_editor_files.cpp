// The question editor's files: the rows it writes read back by the board's own loader exactly;
// texts kept on one line; question files opened as Notepad, Word and Excel save them, longer,
// odd or missing ones taken as far as they go, documents and spreadsheets refused; spreadsheet
// rows imported as Excel and LibreOffice save them.
#include "rows_text.h"
#include "russian_texts.h"
#include "test_support.h"

#include "editor/game_rows.h"
#include "editor/spreadsheet_import.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QtTest>

using editor::Row;
using editor::Rows;

namespace {

QByteArray utf8(const char* text) { return QByteArray(text); }
QString s(const char* text) { return QString::fromUtf8(text); }

QByteArray utf16le(const QString& text, bool bom = true)
{
    return (bom ? QByteArray("\xFF\xFE") : QByteArray()) + russian_texts::encode(text, "UTF-16LE");
}

// Rows from "question|answer" texts, a picture after a '@' in either: "Знак?@znak.png|Ответ".
Rows rowsOf(const QStringList& pairs)
{
    // The marks '|' and '@' cannot be part of a text in this notation. A part that is left out
    // becomes an empty string, because value() returns a default for an index past the end where
    // at() would assert.
    Rows rows;
    for (const QString& pair : pairs) {
        const QStringList sides = pair.split(u'|');
        const QStringList question = sides.value(0).split(u'@');
        const QStringList answer = sides.value(1).split(u'@');
        // The order is question, answer, question's picture, answer's picture. All four are
        // strings, so a swapped pair would still compile. "Знак?@z.png|Ответ" becomes {"Знак?",
        // "Ответ", "z.png", ""}.
        rows.push_back({question.value(0), answer.value(0), question.value(1), answer.value(1)});
    }
    return rows;
}

// A row as the bank holds it: its texts and pictures in their slots.
QByteArray zipStart(std::initializer_list<const char*> names)
{
    // Lays out the beginning of a ZIP archive: for each name a local file header, the name, then
    // filler in place of the packed data. There is no central directory, so this serves only code
    // that looks at the headers at the start.
    QByteArray out;
    for (const char* name : names) {
        const QByteArray member(name);
        // The length 10 is given because the literal has NUL bytes inside; without it QByteArray
        // would stop at the first one.
        out += QByteArray("PK\x03\x04\x14\0\x06\0\x08\0", 10) + QByteArray(16, '\x01');
        // The name's length is a two-byte field, low byte first, and only the low byte is filled
        // in, so a name has to be shorter than 256 bytes. "word/document.xml" gives 17 and 0. The
        // next two zeros say that there is no extra field.
        out += char(member.size()) + QByteArray(1, '\0') + QByteArray(2, '\0') + member;
        out += QByteArray(40, '\x7F');
    }
    return out;
}

QByteArray numberedLines(int count, const char* encoding)
{
    QStringList lines;
    for (int n = 1; n <= count; ++n)
        lines << (n % 2 ? QStringLiteral("Вопрос %1").arg(n / 2 + 1)
                        : QStringLiteral("Ответ %1").arg(n / 2));
    return russian_texts::encode(lines, encoding, "\r\n");
}

// The file opened in the editor, written as `tur` in a folder of its own, at `path`.
std::variant<editor::OpenedGame, editor::OpenFailure>
openedFrom(const QByteArray& bytes, QString* path, const char* name = "tur")
{
    // The folder is removed with the file in it when this returns. The path handed back is good
    // for comparing with messages, not for opening the file again.
    QTemporaryDir dir;
    *path = dir.filePath(name);
    // QVERIFY cannot be used here, as it leaves by a plain return and this function has a result.
    // qFatal ends the whole run instead.
    if (!writeFile(*path, bytes))
        qFatal("cannot write %s", qPrintable(*path));
    return editor::openGameFile(*path);
}

// Whether the notes hold the text, or none when it is empty.
bool notesSay(const QStringList& notes, const QString& text)
{
    // The empty text needs its own case: every string contains it, so contains() would accept any
    // notes at all.
    return text.isEmpty() ? notes.isEmpty() : notes.join(u'\n').contains(text);
}

} // namespace

// Three ways through the editor's file code are tested: rows written by turBytes and read by the
// board's loader, files opened by openGameFile, and tables taken in by importSpreadsheet. Rows are
// compared as rowsText renders them, and expected rows are written in the short notation of
// rowsOf.
class EditorFilesTest : public QObject {
    Q_OBJECT
  private slots:
    void theBoardReadsBackWhatIsWritten_data();
    void theBoardReadsBackWhatIsWritten();
    void theFileIsUtf8WithLfAfterEveryLine();
    void aTextStaysOneLine_data();
    void aTextStaysOneLine();
    void openingTakesWhatTheBoardReads_data();
    void openingTakesWhatTheBoardReads();
    void openingRefusesWhatIsNoQuestionFile_data();
    void openingRefusesWhatIsNoQuestionFile();
    void aSavedGameOpensAsItWas();
    void spreadsheetRowsAreImported_data();
    void spreadsheetRowsAreImported();
    void aFileWithoutRowsIsRefused_data();
    void aFileWithoutRowsIsRefused();
};

void EditorFilesTest::theBoardReadsBackWhatIsWritten_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("read"); // what the board reads of them

    const QStringList plain{s("Столица Франции?|Париж"), s("Сколько будет 2+2?|4"),
                            s("«Кавычки» — и тире…|ё Ё №")};
    QTest::newRow("plain Russian") << plain << plain;
    QTest::newRow("an empty answer") << QStringList{s("Вопрос|")} << QStringList{s("Вопрос|")};
    // Empty rows count: these two are written as four empty lines and come back as two rows.
    QTest::newRow("empty rows") << QStringList{s("|"), s("|")} << QStringList{s("|"), s("|")};
    // The ending .PNG is recognised in capitals too, and the name keeps its spelling.
    QTest::newRow("pictures on both sides")
        << QStringList{s("Что за знак?@znaki/5-19.svg|Пешеходный переход@otvety/5-19.PNG")}
        << QStringList{s("Что за знак?@znaki/5-19.svg|Пешеходный переход@otvety/5-19.PNG")};
    QTest::newRow("a picture whose name has spaces")
        << QStringList{s("Кто это?@портреты/Лев Толстой.jpg|Толстой")}
        << QStringList{s("Кто это?@портреты/Лев Толстой.jpg|Толстой")};
    // Each break turns into one space, with CR LF counted as a single break, so three lines come
    // back as one text with two spaces in it.
    QTest::newRow("line breaks in a text")
        << QStringList{s("Первая строка\nвторая\r\nтретья|ответ\u2028дальше")}
        << QStringList{s("Первая строка вторая третья|ответ дальше")};
    // The blanks stand between the text and the picture's brackets, and reading the picture off
    // takes them away. Without a picture they stay, as a row below shows.
    QTest::newRow("blanks before a picture are dropped")
        << QStringList{s("Знак?  \t@z.png|Ответ")} << QStringList{s("Знак?@z.png|Ответ")};
    // What is read differs from what was written: the brackets were typed as text, yet in the file
    // they look just like a picture, and the board takes them for one.
    QTest::newRow("a name in brackets at a text's end is a picture")
        << QStringList{s("Знак? [z.webp]|Ответ")} << QStringList{s("Знак?@z.webp|Ответ")};
    // Neither "a+b" nor "c.txt" ends as a picture's name does, so the brackets are left in the
    // text, even where they are all of it.
    QTest::newRow("brackets that name no picture stay text")
        << QStringList{s("Формула [a+b]|[c.txt]")} << QStringList{s("Формула [a+b]|[c.txt]")};
    QTest::newRow("trailing blanks without a picture stay")
        << QStringList{s("Вопрос  |Ответ\t")} << QStringList{s("Вопрос  |Ответ\t")};
    // A hundred questions make 200 lines, the most that is read before the note about more than
    // 200 lines appears.
    QStringList hundred;
    for (int n = 1; n <= 100; ++n)
        hundred << QStringLiteral("Вопрос номер %1?|Ответ %1").arg(n);
    QTest::newRow("a hundred questions") << hundred << hundred;
}

void EditorFilesTest::theBoardReadsBackWhatIsWritten()
{
    QFETCH(QStringList, rows);
    QFETCH(QStringList, read);
    const Rows written = rowsOf(rows);
    // QBuffer works on this array through a pointer, so the array must be modifiable and outlive
    // the buffer.
    QByteArray bytes = editor::turBytes(written);
    QBuffer buffer(&bytes);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    const LoadOutcome outcome = readQuestionBank(buffer);
    const auto* bank = std::get_if<QuestionBank>(&outcome);
    QVERIFY2(bank, bytes.constData());
    QCOMPARE(rowsText(bankRows(*bank)), rowsText(rowsOf(read)));
    // The editor knows ahead what the board will read.
    Rows expected;
    // The prediction is held against the same column as the loader's result. If the format changes
    // on one side only, one of the two comparisons fails.
    for (const Row& row : written)
        expected.push_back(question_format::readsBackAs(row));
    QCOMPARE(rowsText(expected), rowsText(rowsOf(read)));
}

void EditorFilesTest::theFileIsUtf8WithLfAfterEveryLine()
{
    const QByteArray bytes =
        editor::turBytes(rowsOf({s("Вопрос 1@a.png|Ответ 1"), s("Вопрос 2\r\nдальше|")}));
    // The picture goes in brackets after a space, the CR LF inside the second question becomes one
    // space, and its missing answer is a bare line feed. That empty line has to be written, or the
    // lines after it would pair up wrongly.
    QCOMPARE(bytes, utf8("Вопрос 1 [a.png]\nОтвет 1\nВопрос 2 дальше\n\n"));
    // No rows give no bytes at all, not one empty line.
    QCOMPARE(editor::turBytes({}), QByteArray());
}

void EditorFilesTest::aTextStaysOneLine_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("line");
    // A tab does not end a line, so it is kept.
    QTest::newRow("no break") << s("Столица\tФранции?") << s("Столица\tФранции?");
    QTest::newRow("LF") << s("а\nб") << s("а б");
    QTest::newRow("CR LF") << s("а\r\nб") << s("а б");
    QTest::newRow("CR") << s("а\rб") << s("а б");
    // Two breaks give two spaces: runs of breaks are not squeezed into one.
    QTest::newRow("two breaks") << s("а\r\n\r\nб") << s("а  б");
    // Only CR followed by LF is a pair. In the reverse order they are two breaks, hence two
    // spaces.
    QTest::newRow("LF CR") << s("а\n\rб") << s("а  б");
    QTest::newRow("line separator") << s("а\u2028б") << s("а б");
    QTest::newRow("paragraph separator") << s("а\u2029б") << s("а б");
    QTest::newRow("Word's vertical tab") << s("а\vб") << s("а б");
    QTest::newRow("form feed") << s("а\fб") << s("а б");
    QTest::newRow("next line") << s("а\u0085б") << s("а б");
    // Breaks at the ends become spaces as well; the result is not trimmed.
    QTest::newRow("breaks at the ends") << s("\nа\n") << s(" а ");
}

void EditorFilesTest::aTextStaysOneLine()
{
    QFETCH(QString, text);
    QFETCH(QString, line);
    QCOMPARE(editor::asOneLine(text), line);
}

void EditorFilesTest::openingTakesWhatTheBoardReads_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("note"); // a text the notes hold; empty: no notes

    const QStringList two{s("Столица Франции?|Париж"), s("Знак?@znaki/1.png|Стоп")};
    // The same two questions as in `two`, now as the lines of a file, with the picture in its
    // brackets.
    const QStringList lines{s("Столица Франции?"), s("Париж"), s("Знак? [znaki/1.png]"), s("Стоп")};
    QTest::newRow("UTF-8, LF") << russian_texts::encode(lines, "UTF-8", "\n") << two << QString();
    QTest::newRow("Notepad, UTF-8 with a mark, CR LF")
        << QByteArray("\xEF\xBB\xBF") + russian_texts::encode(lines, "UTF-8", "\r\n") << two
        << QString();
    QTest::newRow("Notepad, ANSI: Windows-1251, CR LF")
        << russian_texts::encode(lines, "CP1251", "\r\n") << two << s("кодировке Windows-1251");
    // join() puts CR LF only between the lines, so the one after the last line is added by hand.
    QTest::newRow("Word, Unicode: UTF-16LE with a mark, CR LF")
        << utf16le(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")) << two
        << s("кодировке UTF-16");
    QTest::newRow("the last line without a break")
        << utf8("Вопрос\nОтвет") << QStringList{s("Вопрос|Ответ")} << QString();
    // Three lines: the third is a question with text in it, so it is kept as a row with an empty
    // answer.
    QTest::newRow("an odd last line: a question without its answer")
        << utf8("В1\nО1\nВ2\n") << QStringList{s("В1|О1"), s("В2|")} << s("нечётное число строк");
    // Here the third line is empty, so it makes no row. The note gives its number, 3.
    QTest::newRow("an empty last line of an odd count")
        << utf8("В1\nО1\n\n") << QStringList{s("В1|О1")} << s("Последняя строка файла (3) пустая");
    // An empty file opens as a game without rows and without a note, while the spreadsheet import
    // refuses empty input.
    QTest::newRow("empty") << QByteArray() << QStringList() << QString();
    QStringList hundred;
    for (int n = 1; n <= 100; ++n)
        hundred << QStringLiteral("Вопрос %1|Ответ %1").arg(n);
    QTest::newRow("201 lines") << numberedLines(201, "UTF-8") << hundred << s("больше 200 строк");
    QTest::newRow("260 lines in Windows-1251")
        << numberedLines(260, "CP1251") << hundred << s("больше 200 строк");
}

void EditorFilesTest::openingTakesWhatTheBoardReads()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, rows);
    QFETCH(QString, note);
    QString path;
    const auto opened = openedFrom(bytes, &path);
    const auto* game = std::get_if<editor::OpenedGame>(&opened);
    // std::get throws when the variant holds the other type, so the failure's message is fetched
    // only when there is no game.
    QVERIFY2(game, game ? "" : qPrintable(std::get<editor::OpenFailure>(opened).message));
    QVERIFY(!game->missing);
    QCOMPARE(rowsText(game->rows), rowsText(rowsOf(rows)));
    QVERIFY2(notesSay(game->notes, note), qPrintable(game->notes.join(u'\n')));
}

void EditorFilesTest::openingRefusesWhatIsNoQuestionFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("says");
    // True in just those rows whose file is table rows saved as text; a Word document, a PDF and
    // mixed encodings give false.
    QTest::addColumn<bool>("spreadsheet");
    QTest::addColumn<QByteArray>("name");
    QTest::newRow("Word, .docx") << zipStart(
                                        {"[Content_Types].xml", "_rels/.rels", "word/document.xml"})
                                 << s("не текстовый файл, а документ Word (.docx)") << false
                                 << QByteArray();
    QTest::newRow("a PDF") << utf8("%PDF-1.7\n") << s("документ PDF") << false << QByteArray();
    QTest::newRow("Excel, CSV: ';' and Windows-1251")
        << russian_texts::encode({s("1;Столица Франции?;Париж"), s("2;Сколько будет 2+2?;4")},
                                 "CP1251", "\r\n")
        << s("строки таблицы") << true << QByteArray();
    QTest::newRow("Excel, Unicode text: tabs, UTF-16LE")
        << utf16le(s("Вопрос 1\tОтвет 1\r\nВопрос 2\tОтвет 2\r\n")) << s("табуляцией") << true
        << QByteArray();
    // The first line is UTF-8 and the second has Windows-1251 bytes in front of UTF-8 ones, so
    // neither encoding fits the whole file.
    QTest::newRow("lines of two encodings")
        << utf8("Вопрос\n") + russian_texts::encode(s("Ответ ё"), "CP1251") + utf8(" и ещё\n")
        << s("в двух кодировках") << false << QByteArray();
    // Each of the three lines has exactly one comma, which makes them look like a table of two
    // columns. The file also has a name of its own here, where the other rows use "tur".
    QTest::newRow("LibreOffice, CSV: ',', saved as .txt")
        << utf8("Столица Франции?,Париж\nСколько будет 2+2?,4\nА 3+3?,6\n") << s("строки таблицы")
        << true << QByteArray("Вопросы.txt");
}

void EditorFilesTest::openingRefusesWhatIsNoQuestionFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, says);
    QFETCH(bool, spreadsheet);
    QFETCH(QByteArray, name);
    QString path;
    const auto opened = openedFrom(bytes, &path, name.isEmpty() ? "tur" : name.constData());
    const auto* failure = std::get_if<editor::OpenFailure>(&opened);
    QVERIFY(failure);
    QVERIFY2(failure->message.contains(says), qPrintable(failure->message));
    // The message has to name the file. The path is only compared as text, as the folder is gone
    // by now.
    QVERIFY2(failure->message.contains(path), qPrintable(failure->message));
    QCOMPARE(failure->spreadsheet, spreadsheet);
}

void EditorFilesTest::aSavedGameOpensAsItWas()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("tur");
    // Nothing has been written yet. A file that does not exist is no failure: it opens as a game
    // without rows, with `missing` set.
    const auto missing = editor::openGameFile(path);
    QVERIFY(std::holds_alternative<editor::OpenedGame>(missing));
    QVERIFY(std::get<editor::OpenedGame>(missing).missing);
    QVERIFY(std::get<editor::OpenedGame>(missing).rows.empty());

    // These rows make six lines, the last three of them empty. The count is even, so the final
    // empty line belongs to a row and is neither dropped nor noted, unlike the third line of a
    // three-line file.
    const Rows rows = rowsOf({s("Что за знак?@znaki/5-19.svg|Переход"), s("Вопрос|"), s("|")});
    QVERIFY(writeFile(path, editor::turBytes(rows)));
    const auto opened = editor::openGameFile(path);
    QVERIFY(std::holds_alternative<editor::OpenedGame>(opened));
    QCOMPARE(rowsText(std::get<editor::OpenedGame>(opened).rows), rowsText(rows));
    QCOMPARE(std::get<editor::OpenedGame>(opened).notes, QStringList());
}

void EditorFilesTest::spreadsheetRowsAreImported_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("note"); // a text the notes hold; empty: no notes

    const QStringList two{s("Столица Франции?|Париж"), s("Сколько будет 2+2?|4")};
    // The line "Вопрос;Ответ" is taken for headings and gives no row.
    QTest::newRow("Excel, CSV: ';', Windows-1251, CR LF, headings")
        << russian_texts::encode(
               {s("Вопрос;Ответ"), s("Столица Франции?;Париж"), s("Сколько будет 2+2?;4")},
               "CP1251", "\r\n")
        << two << QString();
    QTest::newRow("Excel, CSV UTF-8: a mark, ';'")
        << QByteArray("\xEF\xBB\xBF") + utf8("Столица Франции?;Париж\r\nСколько будет 2+2?;4\r\n")
        << two << QString();
    QTest::newRow("LibreOffice, default: ',' UTF-8 LF")
        << utf8("Столица Франции?,Париж\nСколько будет 2+2?,4\n") << two << QString();
    QTest::newRow("tabs, UTF-16BE with a mark")
        << QByteArray("\xFE\xFF") +
               russian_texts::encode(s("Столица Франции?\tПариж\nСколько будет 2+2?\t4\n"),
                                     "UTF-16BE")
        << two << QString();
    // The quoted break is part of the cell and becomes a space, so three lines of text give two
    // rows. The quotes around 4 go as well.
    QTest::newRow("Excel, CSV: a quoted break in Windows-1251")
        << russian_texts::encode(
               {s("\"Столица\r\nФранции?\";Париж"), s("Сколько будет 2+2?;\"4\"")}, "CP1251",
               "\r\n")
        << QStringList{s("Столица Франции?|Париж"), s("Сколько будет 2+2?|4")} << QString();
    QTest::newRow("Excel, Unicode text: tabs, UTF-16LE with a mark")
        << utf16le(s("Столица Франции?\tПариж\r\nСколько будет 2+2?\t4\r\n")) << two << QString();
    QTest::newRow("quoted: a line break and ';' inside")
        << utf8("\"Первая строка\r\nвторая; и ещё\";Ответ\r\n\"Один\";\"Два\r\nтри\"\r\n")
        << QStringList{s("Первая строка вторая; и ещё|Ответ"), s("Один|Два три")} << QString();
    // A doubled quote inside a quoted cell stands for one quote. In the second line the cell goes
    // on after its closing quote: ",Набоков" is added to it, since the separator here is ';'.
    QTest::newRow("quoted: doubled quotes")
        << utf8("\"Роман \"\"Война и мир\"\"\";Толстой\r\n\"\"\"Дар\"\"\",Набоков;x\r\n")
        << QStringList{s("Роман \"Война и мир\"|Толстой"), s("\"Дар\",Набоков|x")} << QString();
    // One separator is chosen for the whole table. Each line has one ';', while the second has no
    // comma at all, so commas stay in the texts.
    QTest::newRow("commas in the texts of a ';' table")
        << utf8("Кто написал «Войну и мир», «Анну Каренину»?;Толстой\r\nВ2;О2\r\nВ3, да;О3\r\n")
        << QStringList{s("Кто написал «Войну и мир», «Анну Каренину»?|Толстой"), s("В2|О2"),
                       s("В3, да|О3")}
        << QString();
    // The opposite case: only the first line has a ';', but all three have a comma.
    QTest::newRow("a ';' in the first text of a ',' table")
        << utf8("Что значит знак ;-)?,Улыбку\nВ2,О2\nВ3,О3\n")
        << QStringList{s("Что значит знак ;-)?|Улыбку"), s("В2|О2"), s("В3|О3")} << QString();
    // The first column holds only numbers, with or without a dot, so it is dropped along with its
    // heading and the question is taken from the second.
    QTest::newRow("a column of numbers, headings")
        << utf8("№;Вопрос;Ответ\r\n1;Столица Франции?;Париж\r\n2.;Сколько будет 2+2?;4\r\n") << two
        << QString();
    QTest::newRow("a column of numbers, no headings")
        << utf8("1,Столица Франции?,Париж\n2,Сколько будет 2+2?,4\n") << two << QString();
    // Numbers in the second column are answers. Only a leading column of numbers is dropped.
    QTest::newRow("answers that are numbers stay")
        << utf8("Сколько будет 2+2?;4\nА 3+3?;6\n")
        << QStringList{s("Сколько будет 2+2?|4"), s("А 3+3?|6")} << QString();
    // Empty cells past the answer bring no note, and rows of empty cells are skipped. In a
    // question file, by contrast, empty lines count.
    QTest::newRow("cells Excel pads with, empty rows")
        << utf8("Столица Франции?;Париж;;\r\n;;;\r\nСколько будет 2+2?;4;;\r\n;;;\r\n") << two
        << QString();
    // Blanks around a cell's text are cut off, whereas a question file keeps them.
    QTest::newRow("pictures by the brackets")
        << utf8("Что за знак? [znaki/1.png];Стоп [otvety/1.jpg]\n  В2  ;  О2\n")
        << QStringList{s("Что за знак?@znaki/1.png|Стоп@otvety/1.jpg"), s("В2|О2")} << QString();
    // The note comes from "заметка", a third cell with text in it, which is left out of the row.
    QTest::newRow("cells past the answer")
        << utf8("В1;О1;заметка\nВ2;О2;\n") << QStringList{s("В1|О1"), s("В2|О2")}
        << s("ячейки правее ответа");
    // The first line names the separator and is no row itself. With ',' settled, the ';' in "В2;2"
    // is plain text.
    QTest::newRow("Excel's sep= line")
        << utf8("sep=,\nВ1,О1\nВ2;2,О2\n") << QStringList{s("В1|О1"), s("В2;2|О2")} << QString();
    QByteArray many = "Вопрос;Ответ\r\n";
    QStringList hundred;
    for (int n = 1; n <= 120; ++n) {
        // arg() replaces every %1, so one number fills the first column, the question and the
        // answer: "7;Вопрос 7;Ответ 7".
        many += QStringLiteral("%1;Вопрос %1;Ответ %1\r\n").arg(n).toUtf8();
        if (n <= 100)
            hundred << QStringLiteral("Вопрос %1|Ответ %1").arg(n);
    }
    // The note counts 120 rows, so the line of headings is not among them.
    QTest::newRow("120 rows: the first 100") << many << hundred << s("В таблице 120 строк");
}

void EditorFilesTest::spreadsheetRowsAreImported()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, rows);
    QFETCH(QString, note);
    // The bytes are handed over directly, so no file has to be written for the path.
    const auto read = editor::importSpreadsheet(bytes, QStringLiteral("/quiz/table.csv"));
    const auto* imported = std::get_if<editor::ImportedRows>(&read);
    QVERIFY2(imported, imported ? "" : qPrintable(std::get<QString>(read)));
    QCOMPARE(rowsText(imported->rows), rowsText(rowsOf(rows)));
    QVERIFY2(notesSay(imported->notes, note), qPrintable(imported->notes.join(u'\n')));
}

void EditorFilesTest::aFileWithoutRowsIsRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("says");
    QTest::newRow("empty") << QByteArray() << s("пуст");
    QTest::newRow("a mark alone") << QByteArray("\xEF\xBB\xBF") << s("пуст");
    QTest::newRow("blank lines") << utf8("\r\n  \r\n") << s("пуст");
    // There are separators but no text in any cell, and the answer is "not a table", where blank
    // lines without separators count as empty.
    QTest::newRow("empty cells only") << utf8(";;\r\n;;\r\n") << s("не таблица");
    QTest::newRow("one column") << utf8("В1\nО1\n") << s("не таблица");
    // The four lines have 2, 0, 1 and 1 commas. These are commas of ordinary sentences, not
    // columns, and splitting there would cut the questions apart.
    QTest::newRow("question lines with commas are not split")
        << utf8("Что, где, когда?\nТам\nКто это, скажи?\nЯ, конечно\n") << s("не таблица");
    // Built like the Word file in the opening test; only the member names differ, so those tell
    // the two kinds apart.
    QTest::newRow("Excel, .xlsx") << zipStart({"[Content_Types].xml", "xl/workbook.xml"})
                                  << s("таблица Excel (.xlsx), а не таблица CSV");
}

void EditorFilesTest::aFileWithoutRowsIsRefused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, says);
    const auto read = editor::importSpreadsheet(bytes, QStringLiteral("/quiz/table.csv"));
    const auto* message = std::get_if<QString>(&read);
    QVERIFY(message);
    QVERIFY2(message->contains(says), qPrintable(*message));
}

QTEST_MAIN(EditorFilesTest)
#include "test_editor_files.moc"
