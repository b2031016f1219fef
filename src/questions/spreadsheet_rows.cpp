#include "questions/spreadsheet_rows.h"

#include "questions/csv_records.h"
#include "questions/file_text.h"
#include "questions/owned_bytes.h"

#include <QRegularExpression>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

namespace {

// Rows a comma table must have to be refused without other signs: a question file of two or
// three lines with one comma in each is more likely than a table of two questions.
constexpr qsizetype kPlainCommaRows = 3;

using Cells = QList<QByteArray>;

bool allEmpty(const Cells& cells)
{
    return std::all_of(cells.begin(), cells.end(),
                       [](const QByteArray& c) { return c.trimmed().isEmpty(); });
}

bool isNumber(const QByteArray& cell)
{
    static const QRegularExpression number(QStringLiteral("^\\d{1,4}[.)]?$"));
    return number.match(QString::fromLatin1(cell.trimmed())).hasMatch();
}

// The words a heading row names its columns with, in Russian and in English.
bool names(const QByteArray& cell, const char* russian, const char* english)
{
    const QString text = QString::fromUtf8(cell).trimmed();
    return text.size() <= 40 && (text.contains(QString::fromUtf8(russian), Qt::CaseInsensitive) ||
                                 text.contains(QLatin1String(english), Qt::CaseInsensitive));
}

bool isHeadings(const Cells& cells)
{
    for (qsizetype k = 0; k + 1 < cells.size(); ++k)
        if (names(cells[k], "вопрос", "question"))
            return names(cells[k + 1], "ответ", "answer");
    return false;
}

// How the text splits at one separator: every row (the headings apart) into the same cells.
struct Split {
    qsizetype cells = 0; // 0: the rows disagree
    qsizetype rows = 0;
    bool headings = false;
    bool numbers = true;
    bool quotedBreaks = false;
    bool edgesFilled = true; // text in the first cell of every row, and in another
    // Every other row ends in "?", from the first: read as lines, questions and their answers.
    bool alternates = true;
};

Split splitAt(QByteArrayView text, char separator)
{
    Split split;
    csv::ByteRecords reader(text, separator);
    bool first = true;
    while (!reader.atEnd()) {
        csv::ByteRecords::Next record = reader.next();
        const Cells& cells = record.cells;
        if (allEmpty(cells))
            continue; // a blank line, or a row of empty cells Excel pads a table with
        if (first && isHeadings(cells)) {
            split.headings = true;
            first = false;
            continue;
        }
        first = false;
        if (cells.size() < 2 || (split.cells != 0 && cells.size() != split.cells))
            return {};
        split.cells = cells.size();
        ++split.rows;
        split.quotedBreaks = split.quotedBreaks || record.quotedBreak;
        split.numbers = split.numbers && isNumber(cells.front());
        split.edgesFilled =
            split.edgesFilled && !cells.front().trimmed().isEmpty() && !allEmpty(cells.mid(1));
        const bool asked = cells.back().trimmed().endsWith('?');
        split.alternates = split.alternates && asked == (split.rows % 2 == 1);
    }
    split.numbers = split.numbers && split.cells >= 3;
    return split;
}

bool sureToRefuse(const Split& split, char separator)
{
    if (split.headings || split.numbers || split.quotedBreaks)
        return true;
    // Without such a sign, lines whose questions all end in "?" and answers never do are
    // questions and answers, whatever separators their texts hold.
    return split.edgesFilled && !split.alternates &&
           (separator != ',' || split.rows >= kPlainCommaRows);
}

constexpr char kSeparators[] = {'\t', ';', ','};

// Whether each line break is one byte of its own, as in UTF-8 and the one-byte encodings (not
// in UTF-16, where a line's first byte may be the break's second).
bool byteLines(const FileText& file)
{
    return file.source != FileText::Source::Utf16Le && file.source != FileText::Source::Utf16Be;
}

// Whether the lines of a text without quotes rule the separator out at once, without reading
// their cells: there a record is a line, and a line that holds text but not the separator is a
// row of one cell, which no table has.
bool ruledOut(const FileText& file, const std::vector<LineIndex::Line>& lines, char separator)
{
    for (const LineIndex::Line& line : lines) {
        const QByteArrayView bytes = file.bytes->view(line.begin, line.size);
        if (std::memchr(bytes.data(), separator, std::size_t(bytes.size())))
            continue;
        // QByteArray::trimmed's blanks: a blank line is passed over as a table's empty row.
        const auto text = std::find_if(bytes.begin(), bytes.end(), [](char c) {
            return c == 0 || !std::strchr(" \t\n\v\f\r", c);
        });
        if (text != bytes.end())
            return true;
    }
    return false;
}

} // namespace

qsizetype namedSeparatorSize(QByteArrayView text)
{
    if (text.size() < 5 || !text.startsWith("sep=") || text[4] == '\n' || text[4] == '\r')
        return 0;
    qsizetype end = 5;
    if (end < text.size() && text[end] == '\r')
        ++end;
    if (end < text.size() && text[end] == '\n')
        ++end;
    return end == 5 && end < text.size() ? 0 : end;
}

Spreadsheet spreadsheetOf(QByteArrayView text, TableSureness sureness)
{
    Spreadsheet found;
    if (const qsizetype named = namedSeparatorSize(text)) {
        found.separator = text[4];
        found.named = true;
        return found;
    }
    for (const char separator : kSeparators) {
        const Split split = splitAt(text, separator);
        const bool rows = split.cells >= 2 && split.rows + (split.headings ? 1 : 0) >= 2;
        if (!rows || (sureness == TableSureness::ToRefuse && !sureToRefuse(split, separator)))
            continue;
        found.separator = separator;
        found.headings = split.headings;
        found.numbers = split.numbers;
        found.quotedBreaks = split.quotedBreaks;
        return found;
    }
    return found;
}

Spreadsheet spreadsheetOf(const FileText& file)
{
    // One line is no table.
    if (file.lines.size() < 2)
        return {};
    const qsizetype begin = file.lines.front().begin;
    // A file cut short may end inside a quoted cell: its last line is left out.
    const std::size_t lines = file.lines.size() - (file.cutShort ? 1 : 0);
    const LineIndex::Line& last = file.lines[lines - 1];
    const QByteArrayView text = file.bytes->view(begin, last.begin + last.size - begin);
    // The shortest lines are asked first, so that a file of one long question and a short
    // answer is told from a table without reading the long line.
    if (byteLines(file) && !std::memchr(text.data(), '"', std::size_t(text.size()))) {
        std::vector<LineIndex::Line> shortestFirst(file.lines.begin(), file.lines.begin() + lines);
        std::stable_sort(shortestFirst.begin(), shortestFirst.end(),
                         [](const auto& a, const auto& b) { return a.size < b.size; });
        if (std::all_of(std::begin(kSeparators), std::end(kSeparators),
                        [&](char separator) { return ruledOut(file, shortestFirst, separator); }))
            return {};
    }
    return spreadsheetOf(text, TableSureness::ToRefuse);
}
