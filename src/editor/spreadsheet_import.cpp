/*
 * Turns the bytes of a spreadsheet file into question rows, or into a message in Russian saying
 * why it cannot. The bytes are first decoded into one text, then the detector names the separator
 * and tells whether there are headings and a number column. The text is split into records, their
 * cells are cleaned, and each record left becomes a row. A refusal at any of these steps ends the
 * import with its message; rows over the limit and cells past the answer only add notes.
 */
#include "editor/spreadsheet_import.h"

#include "editor/editor_names.h"
#include "questions/csv_records.h"
#include "questions/file_text.h"
#include "questions/picture_naming.h"
#include "questions/spreadsheet_rows.h"

#include <QBuffer>

namespace editor {

namespace {

// Lines enough for any table of questions; a file of more is no table of them.
constexpr qsizetype kMostLines = qsizetype(1) << 20;

// Added to the refusals that saving the table anew can cure; a failed read goes without it.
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
    // The switch has no default, so a compiler can warn when a new reason is not handled; the
    // empty text after it is for a value outside the enumeration.
    switch (refusal.why) {
    case Why::ReadFailed:
    case Why::NoMemory:
        return QStringLiteral("%1 не удалось прочесть до конца (после строки %2).")
            .arg(file)
            .arg(refusal.line);
    case Why::Document:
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
    // QBuffer needs an array it may change, and `bytes` is const. The copy shares its data until
    // one of them is written to.
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    const std::variant<FileText, FileRefusal> read = readFileText(buffer, kMostLines);
    // Both alternatives of the result are QString, so they are told apart by index alone: 0 is the
    // text, 1 the refusal.
    if (const auto* refusal = std::get_if<FileRefusal>(&read))
        return std::variant<QString, QString>(std::in_place_index<1>,
                                              refusalMessage(*refusal, fileName));
    const FileText& file = std::get<FileText>(read);
    // A file over the limit is refused whole, so that a part of it is never passed off as the
    // table.
    if (file.cutShort)
        return std::variant<QString, QString>(
            std::in_place_index<1>,
            QStringLiteral("%1 слишком длинный для таблицы вопросов: в нём больше %2 строк.")
                .arg(fileOf(fileName))
                .arg(kMostLines));
    QString text;
    for (std::size_t n = 0; n < file.lines.size(); ++n) {
        // The line breaks must go back in: a quoted cell may run over several lines, and only the
        // record splitter can tell such a break from a row's end.
        text += lineTextOf(file, n);
        text += u'\n';
    }
    return std::variant<QString, QString>(std::in_place_index<0>, text);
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

// True for a list with no cells too, which rowOf() relies on when nothing follows the answer.
bool isEmpty(const Cells& cells)
{
    return std::all_of(cells.begin(), cells.end(), [](const QString& c) { return c.isEmpty(); });
}

struct Taken {
    Row row;
    bool moreCells = false; // text in cells past the answer
};

Taken rowOf(const Cells& cells, qsizetype from)
{
    // For the cells "1", "Q", "A", "x" and `from` 1, the question is cell 1, the answer cell 2,
    // and "x" sets moreCells. With an empty cell 1 in front, each would move one to the right.
    while (from < cells.size() && cells[from].isEmpty())
        ++from;
    Taken taken;
    // value() gives an empty text past the last cell, so a short or blank row needs no check of
    // its own.
    const picture_naming::SplitText question = picture_naming::splitText(cells.value(from));
    const picture_naming::SplitText answer = picture_naming::splitText(cells.value(from + 1));
    taken.row = Row{question.text, answer.text, question.picture, answer.picture};
    taken.moreCells = !isEmpty(cells.mid(from + 2));
    return taken;
}

} // namespace

std::variant<ImportedRows, QString> importSpreadsheet(const QByteArray& bytes,
                                                      const QString& fileName)
{
    std::variant<QString, QString> decoded = textOf(bytes, fileName);
    if (decoded.index() == 1)
        return std::get<1>(decoded);
    QString text = std::get<0>(decoded);
    // Told apart before the detector runs, so an empty file is called empty and not "no table".
    if (text.trimmed().isEmpty())
        return QStringLiteral("%1 пуст: в нём нет ни одной строки таблицы.").arg(fileOf(fileName));
    // The one detector the board refuses spreadsheets by tells the separator, the headings
    // and the numbers; a text whose rows do not split alike is no table, however many commas
    // its lines hold.
    const QByteArray utf8 = text.toUtf8();
    const Spreadsheet sheet = spreadsheetOf(utf8, TableSureness::ToImport);
    if (!sheet)
        return QStringLiteral("%1 — не таблица: его строки не делятся на одни и те же ячейки "
                              "знаком «;», «,» или табуляцией. Если в нём вопросы и ответы на "
                              "отдельных строках, откройте его командой «%2». %3")
            .arg(fileOf(fileName), QString::fromUtf8(commandRow(Command::Open).name), kSaveAsCsv);
    // "sep=;" is ASCII: as many characters as bytes.
    const qsizetype named = namedSeparatorSize(utf8);
    std::vector<Cells> table;
    // The line that names the separator is skipped, or it would come in as a record. Blank records
    // are dropped here, so the headings, if any, are the first entry of `table` even when blank
    // lines stand above them.
    for (const csv::Record& record :
         csv::recordsOf(QStringView(text).sliced(named), QChar(sheet.separator)))
        if (Cells cells = cleaned(record); !isEmpty(cells))
            table.push_back(std::move(cells));
    if (!table.empty() && sheet.headings)
        table.erase(table.begin());
    // The number column is passed over by index; the cells stay in place.
    const qsizetype from = sheet.numbers ? 1 : 0;

    ImportedRows imported;
    // Both counters go on past kMaxRows, so the notes speak of the whole table and not just of the
    // rows taken.
    int rows = 0;
    int moreCells = 0;
    for (std::size_t n = 0; n < table.size(); ++n) {
        Taken taken = rowOf(table[n], from);
        // A row with nothing but its number, such as "7;;", comes out equal to an empty Row and is
        // not counted.
        if (taken.row == Row())
            continue;
        ++rows;
        moreCells += taken.moreCells ? 1 : 0;
        if (int(imported.rows.size()) < kMaxRows)
            imported.rows.push_back(std::move(taken.row));
    }
    // Reached, for one, by a table that has only its headings.
    if (imported.rows.empty())
        return QStringLiteral("В таблице нет ни одного вопроса: все её строки пусты.");
    // With kMaxRows + 3 questions, `rows` is kMaxRows + 3 while the first kMaxRows are held, and
    // the note gives both numbers.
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
