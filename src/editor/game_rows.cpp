/*
 * Turns a question file on the disk into rows for the editor, or into a failure with a text to
 * show. The file is opened, read up to the board's line limit and checked for faults; a
 * spreadsheet is refused, while an empty last line, an odd line count or too many lines still
 * open, with a note of what was done. The kept lines, cut to the limit if need be, are then paired
 * into questions and answers. Nothing is written here, and no state is kept between calls.
 */
#include "editor/game_rows.h"

#include "editor/editor_names.h"
#include "questions/file_text.h"
#include "questions/owned_bytes.h"
#include "questions/picture_file.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>

namespace editor {

namespace {

// An empty result means there is nothing to tell; openGameFile adds no note for it.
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
    // One encoding for each line and no cut mean the text already holds just what was read, so it
    // is used without a second pass.
    if (file.encodings.size() == file.lines.size() && !file.cutShort)
        return file;
    const LineIndex::Line& last = file.lines[kMaxLines - 1];
    // The prefix runs from byte 0 to the end of the last kept line: a line beginning at 100 with
    // size 20 gives 120 bytes. QBuffer reads this array in place, so it must outlive the buffer.
    QByteArray prefix = file.bytes->view(0, last.begin + last.size).toByteArray();
    QBuffer buffer(&prefix);
    buffer.open(QIODevice::ReadOnly);
    std::variant<FileText, FileRefusal> read = readFileText(buffer, kMaxLines);
    // The second reading sees only the kept bytes; without the first reading's source, a UTF-16
    // file would pass for UTF-8 and lose its encoding note.
    if (auto* text = std::get_if<FileText>(&read); text && file.source != FileText::Source::Utf8)
        text->source = file.source; // UTF-16 was kept as UTF-8
    return read;
}

OpenFailure spreadsheetFailure(const LoadFailure& failure, const QString& path)
{
    // One arg call fills all three places at once, so a "%2" inside the path stays plain text.
    return OpenFailure{
        QStringLiteral("Файл «%1»: %2. Вопросы и ответы из таблицы берёт команда "
                       "«%3».")
            .arg(path, linesFault(failure), QString::fromUtf8(commandRow(Command::Import).name)),
        true};
}

// What the board would say of the file's lines, and what the editor did about it.
QString faultNote(const LoadFailure& failure, const QString& done)
{
    QString fault = linesFault(failure);
    // The check keeps fault[0] from reaching into an empty string.
    if (!fault.isEmpty())
        fault[0] = fault[0].toUpper();
    return fault + QStringLiteral(": ") + done;
}

} // namespace

std::variant<OpenedGame, OpenFailure> openGameFile(const QString& path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    QFile device;
    if (std::optional<LoadFailure> failure = openQuestionFile(path, device)) {
        // A missing file is no failure: it opens as a game with no rows and no notes, its third
        // member set to true.
        if (failure->error == LoadError::NotFound)
            return OpenedGame{{}, {}, true};
        return OpenFailure{describeFailure(*failure, absolute)};
    }
    std::variant<FileText, FileRefusal> whole = readFileText(device, kMaxLines);
    if (const auto* refusal = std::get_if<FileRefusal>(&whole)) {
        LoadFailure failure = failureOfRefusal(*refusal);
        // The device's own error text is used only when the refusal brought no reason.
        if (failure.error == LoadError::ReadFailed && failure.reason.isEmpty())
            failure.reason = device.errorString();
        return OpenFailure{describeFailure(failure, absolute)};
    }
    const std::optional<LoadFailure> fault = questionFileFault(std::get<FileText>(whole));
    // NotFound stands for "no fault" here, as none of the comparisons below test for it.
    const LoadError error = fault ? fault->error : LoadError::NotFound;
    if (error == LoadError::Spreadsheet)
        return spreadsheetFailure(*fault, absolute);
    std::variant<FileText, FileRefusal> first = firstLinesOf(std::get<FileText>(whole));
    if (const auto* refusal = std::get_if<FileRefusal>(&first))
        return OpenFailure{describeFailure(failureOfRefusal(*refusal), absolute)};
    const FileText& file = std::get<FileText>(first);

    OpenedGame game;
    std::size_t lines = file.lines.size();
    // Only the count drops, say from 5 to 4; the text keeps the line, and pairsOf is told to stop
    // before it.
    if (error == LoadError::LastLineEmpty) {
        --lines;
        game.notes << faultNote(*fault, QStringLiteral("она не взята."));
    } else if (error == LoadError::OddLineCount) {
        game.notes << faultNote(*fault, QStringLiteral("последний вопрос взят с пустым ответом."));
    } else if (error == LoadError::TooManyLines) {
        // The count needs no change, since firstLinesOf has already cut the lines.
        game.notes << faultNote(*fault, QStringLiteral("взяты первые %1 вопросов с ответами, "
                                                       "остальные строки не взяты.")
                                            .arg(kMaxRows));
    }
    if (const QString note = encodingNote(file); !note.isEmpty())
        game.notes << note;
    const QString folder = QFileInfo(absolute).absolutePath();
    // Names are looked up against the question file's own folder, not the program's working
    // directory.
    game.rows = question_format::pairsOf(
        file, lines, [&folder](QStringView name) { return namesAFile(folder, name.toString()); });
    return game;
}

} // namespace editor
