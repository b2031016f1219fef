/*
 * Turns the bytes of a saved table into question rows, or into a Russian message saying why there
 * are none. importSpreadsheet decodes the bytes, settles the separator, splits and cleans the
 * records, and drops the empty ones and a heading row. Only then does it judge whether a column of
 * numbers leads, and read question and answer from each row. That order matters: an empty record
 * or a heading left in the table would keep the first column from passing as numbers.
 */
#include "editor/spreadsheet_import.h"

#include "editor/csv_records.h"
#include "questions/file_text.h"
#include "questions/picture_naming.h"

#include <QBuffer>
#include <QRegularExpression>

namespace editor {

namespace {

// Lines enough for any table of questions; a file of more is no table of them.
constexpr qsizetype kMostLines = qsizetype(1) << 20;

const QString kSaveAsCsv = QStringLiteral(
    "Сохраните таблицу как CSV: в Excel — «Файл → Сохранить как», тип «CSV UTF-8 (разделитель — "
    "запятая)» или «CSV (разделители — запятые)»; в LibreOffice Calc — «Сохранить как», тип "
    "«Текст CSV».");

QString fileOf(const QString& fileName)
{
    return fileName.isEmpty() ? QStringLiteral("Файл") : QStringLiteral("Файл «%1»").arg(fileName);
}

QString refusalMessage(const FileRefusal& refusal, const QString& fileName)
{
    using Why = FileRefusal::Why;
    const QString file = fileOf(fileName);
    switch (refusal.why) {
    case Why::ReadFailed:
    case Why::NoMemory:
        return QStringLiteral("%1 не удалось прочесть до конца (после строки %2).")
            .arg(file)
            .arg(refusal.line);
    case Why::Document:
        // One arg call fills all three places in a single pass, so a "%2" inside a file name is
        // not itself replaced.
        return QStringLiteral("%1 — %2, а не таблица CSV. %3")
            .arg(file, documentNameOf(refusal.document), kSaveAsCsv);
    case Why::Utf16Unsure:
    case Why::Unsure:
        return QStringLiteral("%1 не в UTF-8, и по его тексту нельзя понять наверняка, в какой "
                              "он кодировке. %2")
            .arg(file, kSaveAsCsv);
    case Why::MixedLine:
        return QStringLiteral("В файле строка %1 записана в двух кодировках: часть в UTF-8, "
                              "часть нет. %2")
            .arg(refusal.line)
            .arg(kSaveAsCsv);
    }
    return {};
}

// The file's text, every line decoded as the board's loader decodes it, the lines joined
// by LF.
std::variant<QString, QString> textOf(const QByteArray& bytes, const QString& fileName)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    const std::variant<FileText, FileRefusal> read = readFileText(buffer, kMostLines);
    // Both alternatives are QString, so only the index tells them apart: 0 is the text, 1 the
    // message for the host.
    if (const auto* refusal = std::get_if<FileRefusal>(&read))
        return std::variant<QString, QString>(std::in_place_index<1>,
                                              refusalMessage(*refusal, fileName));
    const FileText& file = std::get<FileText>(read);
    if (file.cutShort)
        return std::variant<QString, QString>(
            std::in_place_index<1>,
            QStringLiteral("%1 слишком длинный для таблицы вопросов: в нём больше %2 строк.")
                .arg(fileOf(fileName))
                .arg(kMostLines));
    QString text;
    for (std::size_t n = 0; n < file.lines.size(); ++n) {
        text += lineTextOf(file, n);
        // The last line gets its LF too; namedSeparator's pattern needs one even when "sep=;" is
        // the only line.
        text += u'\n';
    }
    return std::variant<QString, QString>(std::in_place_index<0>, text);
}

bool isNumber(const QString& cell)
{
    // "7", "12." and "12)" pass; "1.5" and "12345" do not, nor does an empty cell, which
    // numbersFirst allows for itself.
    static const QRegularExpression number(QStringLiteral("^\\d{1,4}[.)]?$"));
    return number.match(cell).hasMatch();
}

using Cells = QStringList;

// A cell as the row takes it: on one line, without the blanks around it.
Cells cleaned(const csv::Record& record)
{
    Cells cells;
    for (const QString& cell : record)
        cells << asOneLine(cell).trimmed();
    return cells;
}

bool isEmpty(const Cells& cells)
{
    return std::all_of(cells.begin(), cells.end(), [](const QString& c) { return c.isEmpty(); });
}

// Whether the first column holds the questions' numbers: a number or nothing in every row,
// and text after it in each.
bool numbersFirst(const std::vector<Cells>& table)
{
    bool anyNumber = false;
    for (const Cells& cells : table) {
        // cells[0] exists because the table holds no empty records. One row that breaks the rule
        // decides for the whole table: "5;;" has no text after its number, so the column then
        // counts as text.
        if (isEmpty(cells.mid(1)) || !(cells[0].isEmpty() || isNumber(cells[0])))
            return false;
        anyNumber = anyNumber || !cells[0].isEmpty();
    }
    // A first column that is blank in every row is no column of numbers; rowOf steps over such
    // blanks anyway.
    return anyNumber;
}

// Whether a row is the table's headings: a cell that names the questions ("Вопрос", "Текст
// вопроса", "Question"), and the next the answers.
bool isHeadings(const Cells& cells)
{
    // The limit of 40 characters keeps a long question that merely contains the word from passing
    // as a heading.
    const auto names = [](const QString& cell, const char16_t* russian, const char* english) {
        return cell.size() <= 40 &&
               (cell.contains(QString::fromUtf16(russian), Qt::CaseInsensitive) ||
                cell.contains(QLatin1String(english), Qt::CaseInsensitive));
    };
    // The first cell that names the questions decides, by the cell to its right. In "№;Текст
    // вопроса;Ответ" that is k = 1, and cell 2 confirms it. The last cell is not tried, having
    // none after it.
    for (qsizetype k = 0; k + 1 < cells.size(); ++k)
        if (names(cells[k], u"вопрос", "question"))
            return names(cells[k + 1], u"ответ", "answer");
    return false;
}

struct Taken {
    Row row;
    bool moreCells = false; // text in cells past the answer
};

Taken rowOf(const Cells& cells, qsizetype from)
{
    // Blank cells before the question are skipped: with from = 1, "3;;Вопрос;Ответ" moves from to
    // 2, and the answer is then cell 3.
    while (from < cells.size() && cells[from].isEmpty())
        ++from;
    Taken taken;
    // value gives an empty string past the end, so a row with a question and no answer needs no
    // check of its own.
    const picture_naming::SplitText question = picture_naming::splitText(cells.value(from));
    const picture_naming::SplitText answer = picture_naming::splitText(cells.value(from + 1));
    taken.row = Row{question.text, answer.text, question.picture, answer.picture};
    taken.moreCells = !isEmpty(cells.mid(from + 2));
    return taken;
}

// "sep=;" on the first line, as Excel reads it, names the separator.
QChar namedSeparator(QString* text)
{
    // The separator may be any one character, a tab included, but "sep=" must open the text and
    // the line must end right after it.
    static const QRegularExpression named(QStringLiteral("^sep=(.)\n"));
    const QRegularExpressionMatch match = named.match(*text);
    if (!match.hasMatch())
        return {};
    const QChar separator = match.captured(1)[0];
    // The line is cut off so that it does not become a record of the table.
    text->remove(0, match.capturedLength());
    return separator;
}

} // namespace

std::variant<ImportedRows, QString> importSpreadsheet(const QByteArray& bytes,
                                                      const QString& fileName)
{
    std::variant<QString, QString> decoded = textOf(bytes, fileName);
    if (decoded.index() == 1)
        return std::get<1>(decoded);
    QString text = std::get<0>(decoded);
    // Trimmed, because textOf ends even a blank line with LF, so a file of blank lines does not
    // give an empty string.
    if (text.trimmed().isEmpty())
        return QStringLiteral("%1 пуст: в нём нет ни одной строки таблицы.").arg(fileOf(fileName));
    // A separator the file names wins; it is worked out from the text only when there is none. A
    // null QChar means not found in both steps.
    QChar separator = namedSeparator(&text);
    if (separator.isNull())
        separator = csv::separatorOf(text);
    if (separator.isNull())
        return QStringLiteral("%1 — не таблица: ни в одной его строке нет ячеек, разделённых "
                              "знаком «;», «,» или табуляцией. %2")
            .arg(fileOf(fileName), kSaveAsCsv);

    std::vector<Cells> table;
    for (const csv::Record& record : csv::recordsOf(text, separator))
        if (Cells cells = cleaned(record); !isEmpty(cells))
            table.push_back(std::move(cells));
    if (!table.empty() && isHeadings(table.front()))
        table.erase(table.begin());
    const qsizetype from = numbersFirst(table) ? 1 : 0;

    ImportedRows imported;
    int rows = 0;
    int moreCells = 0;
    for (std::size_t n = 0; n < table.size(); ++n) {
        Taken taken = rowOf(table[n], from);
        // A row that yields neither text nor picture is not counted, so the totals in the notes
        // are of real questions.
        if (taken.row == Row())
            continue;
        ++rows;
        moreCells += taken.moreCells ? 1 : 0;
        // Counting goes on past the limit so that the note can tell the full number; moreCells
        // likewise includes rows that are not taken.
        if (int(imported.rows.size()) < kMaxRows)
            imported.rows.push_back(std::move(taken.row));
    }
    // A table of nothing but headings ends here too.
    if (imported.rows.empty())
        return QStringLiteral("В таблице нет ни одного вопроса: все её строки пусты.");
    // The text holds %2 twice, and the one arg for kMaxRows fills both.
    if (rows > kMaxRows)
        imported.notes << QStringLiteral("В таблице %1 строк с вопросами; взяты первые %2 — "
                                         "табло читает не больше %2 вопросов.")
                              .arg(rows)
                              .arg(kMaxRows);
    if (moreCells > 0)
        imported.notes << QStringLiteral("В %1 строках таблицы есть ячейки правее ответа; они не "
                                         "взяты.")
                              .arg(moreCells);
    return imported;
}

} // namespace editor
