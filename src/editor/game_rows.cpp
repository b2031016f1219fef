/*
 * Turns a question file into the editor's rows and rows back into the file's bytes. Reading opens
 * and decodes the file, turns away spreadsheets, keeps the lines the board would read and pairs
 * them as question and answer; what was left out or will change is told in notes. Writing flattens
 * each text to one line and puts its picture's name after it in brackets. asFileReads() joins both
 * directions, forming a line as writing does and splitting it as reading does, to foretell what a
 * save gives back.
 */
#include "editor/game_rows.h"

#include "editor/editor_names.h"
#include "questions/file_text.h"
#include "questions/owned_bytes.h"
#include "questions/picture_naming.h"
#include "questions/spreadsheet_rows.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>

namespace editor {

bool Row::operator==(const Row& other) const
{
    return question == other.question && answer == other.answer &&
           questionPicture == other.questionPicture && answerPicture == other.answerPicture;
}

namespace {

bool isBreak(char16_t c)
{
    return c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f' || c == u'\u0085' ||
           c == u'\u2028' || c == u'\u2029';
}

} // namespace

QString asOneLine(const QString& text)
{
    QString line;
    line.reserve(text.size());
    for (qsizetype k = 0; k < text.size(); ++k) {
        const char16_t c = text[k].unicode();
        if (!isBreak(c)) {
            line.append(QChar(c));
            continue;
        }
        // CR LF is one break.
        if (c == u'\r' && k + 1 < text.size() && text[k + 1] == u'\n')
            ++k;
        // "a", CR, LF, "b" becomes "a b", while LF followed by CR counts as two breaks and gives
        // two spaces.
        line.append(u' ');
    }
    return line;
}

QString lineOf(const QString& text, const QString& picture)
{
    if (picture.isEmpty())
        return text;
    return text + QStringLiteral(" [") + picture + u']';
}

namespace {

// The text and the picture as the board reads them from the line the file gets.
std::pair<QString, QString> readBack(const QString& text, const QString& picture)
{
    // The picture's name is flattened too, since a break inside it would also split the line. The
    // line must be built just as turBytes() builds it, or the reading foretold here would differ
    // from the saved file's.
    picture_naming::SplitText parts =
        picture_naming::splitText(lineOf(asOneLine(text), asOneLine(picture)));
    return {std::move(parts.text), std::move(parts.picture)};
}

} // namespace

Row asFileReads(const Row& row)
{
    Row read;
    std::tie(read.question, read.questionPicture) = readBack(row.question, row.questionPicture);
    std::tie(read.answer, read.answerPicture) = readBack(row.answer, row.answerPicture);
    return read;
}

QByteArray turBytes(const Rows& rows)
{
    QByteArray bytes;
    // Each row writes exactly two lines even when its texts are empty, which keeps questions and
    // answers in step: one empty row is two LF bytes, and no rows give no bytes.
    for (const Row& row : rows) {
        bytes += lineOf(asOneLine(row.question), asOneLine(row.questionPicture)).toUtf8();
        bytes += '\n';
        bytes += lineOf(asOneLine(row.answer), asOneLine(row.answerPicture)).toUtf8();
        bytes += '\n';
    }
    return bytes;
}

namespace {

QString encodingNote(const FileText& file)
{
    using Source = FileText::Source;
    const QString later = QStringLiteral("при сохранении он будет записан в UTF-8, как табло "
                                         "читает лучше всего.");
    switch (file.source) {
    case Source::Utf8: return {};
    case Source::Utf16Le:
    case Source::Utf16Be: return QStringLiteral("Файл был в кодировке UTF-16; ") + later;
    case Source::SingleByte:
        return QStringLiteral("Файл был в кодировке %1; ").arg(encodingNameOf(file.singleByte)) +
               later;
    case Source::Utf8AndSingleByte:
        return QStringLiteral("Часть строк файла была в кодировке %1, часть — в UTF-8; ")
                   .arg(encodingNameOf(file.singleByte)) +
               later;
    }
    return {};
}

// The lines of a file cut short after the most the board reads, with their encodings
// decided on those lines alone, as the board would decide them on a file of just those.
std::variant<FileText, FileRefusal> firstLinesOf(const FileText& file)
{
    if (file.encodings.size() == file.lines.size() && !file.cutShort)
        return file;
    const LineIndex::Line& last = file.lines[kMaxLines - 1];
    // The bytes up to the end of the last line kept are decoded again from memory, since an
    // encoding chosen with the later lines in view need not be the one these lines alone would
    // get.
    QByteArray prefix = file.bytes->view(0, last.begin + last.size).toByteArray();
    QBuffer buffer(&prefix);
    buffer.open(QIODevice::ReadOnly);
    std::variant<FileText, FileRefusal> read = readFileText(buffer, kMaxLines);
    if (auto* text = std::get_if<FileText>(&read); text && file.source != FileText::Source::Utf8)
        text->source = file.source; // UTF-16 was kept as UTF-8
    return read;
}

// A spreadsheet by its name: Excel's and Calc's tables of text.
bool namedAsTable(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("csv") || suffix == QLatin1String("tsv");
}

OpenFailure spreadsheetFailure(const QString& path, char separator)
{
    // The comma's wording names both signs, as the caller also passes a comma when only the file's
    // name tells of a table.
    const QString cells = separator == '\t'  ? QStringLiteral("табуляцией")
                          : separator == ';' ? QStringLiteral("знаком «;»")
                                             : QStringLiteral("знаком «,» или «;»");
    // All three values go into one arg() call, so a "%2" inside the path is not taken for a place
    // to fill.
    return OpenFailure{
        QStringLiteral("Файл «%1» — строки таблицы: ячейки в каждой строке разделены %2, а "
                       "вопросы и ответы в файле для табло стоят на отдельных строках. Его "
                       "строки можно взять командой «%3».")
            .arg(path, cells,
                 QString::fromUtf8(commandRow(Command::Import).name).remove(QChar(u'…'))),
        true};
}

// The rows of the lines: a question, then its answer; a last question without one gets an
// empty answer.
Rows rowsOf(const FileText& file, std::size_t lines)
{
    Rows rows;
    // With 5 lines n is 0, 2 and 4; the third row finds no line at index 5 and keeps its empty
    // answer.
    for (std::size_t n = 0; n < lines; n += 2) {
        Row row;
        auto parts = picture_naming::splitText(lineTextOf(file, n));
        row.question = parts.text;
        row.questionPicture = parts.picture;
        if (n + 1 < lines) {
            parts = picture_naming::splitText(lineTextOf(file, n + 1));
            row.answer = parts.text;
            row.answerPicture = parts.picture;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace

std::variant<OpenedGame, OpenFailure> openGameFile(const QString& path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    QFile device;
    if (std::optional<LoadFailure> failure = openQuestionFile(path, device)) {
        // A file that does not exist is no failure here: it opens as a game without rows, with
        // missing set.
        if (failure->error == LoadError::NotFound)
            return OpenedGame{{}, {}, true};
        return OpenFailure{describeFailure(*failure, absolute)};
    }
    std::variant<FileText, FileRefusal> whole = readFileText(device, kMaxLines);
    if (const auto* refusal = std::get_if<FileRefusal>(&whole)) {
        LoadFailure failure = failureOfRefusal(*refusal);
        if (failure.error == LoadError::ReadFailed && failure.reason.isEmpty())
            failure.reason = device.errorString();
        return OpenFailure{describeFailure(failure, absolute)};
    }
    // Tables are turned away before lines are paired, or one row of cells would become a question
    // and the next its answer. The lines are tried first, as they tell the separator; the name's
    // ending catches a table where none was found.
    if (const char separator = spreadsheetSeparator(std::get<FileText>(whole)))
        return spreadsheetFailure(absolute, separator);
    if (namedAsTable(path))
        return spreadsheetFailure(absolute, ',');
    // Taken from the first reading, because firstLinesOf() may decode only the lines kept, which
    // tell nothing of the rest.
    const bool cut = std::get<FileText>(whole).cutShort;
    std::variant<FileText, FileRefusal> first = firstLinesOf(std::get<FileText>(whole));
    if (const auto* refusal = std::get_if<FileRefusal>(&first))
        return OpenFailure{describeFailure(failureOfRefusal(*refusal), absolute)};
    const FileText& file = std::get<FileText>(first);

    OpenedGame game;
    std::size_t lines = file.lines.size();
    const bool odd = lines % 2 == 1;
    if (odd && file.lines.back().size == 0) {
        --lines;
        game.notes << QStringLiteral("Пустая последняя строка файла (%1) не взята: из-за неё "
                                     "строк было нечётное число.")
                          .arg(lines + 1);
    } else if (odd) {
        game.notes << QStringLiteral("В файле нечётное число строк (%1): у последнего вопроса "
                                     "нет строки с ответом, он взят с пустым ответом.")
                          .arg(lines);
    }
    if (cut)
        game.notes << QStringLiteral("В файле больше 200 строк: взяты первые %1 вопросов с "
                                     "ответами, остальные строки не взяты — табло читает не "
                                     "больше %1.")
                          .arg(kMaxRows);
    if (const QString note = encodingNote(file); !note.isEmpty())
        game.notes << note;
    game.rows = rowsOf(file, lines);
    return game;
}

} // namespace editor
