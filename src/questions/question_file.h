#pragma once

#include "questions/file_kind.h"
#include "questions/picture_names.h"
#include "questions/spreadsheet_rows.h"
#include "questions/text_table.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <variant>

class QFile;
class QIODevice;

// The question bank: question n of the file in Vopros[n], its answer in Otvet[n], n from 1
// to kol. Slot 0 is never filled; every slot that is not filled holds the empty text. The
// bank keeps the file's bytes and decodes a text when it is asked for.
inline constexpr int kMaxPairs = 100;
inline constexpr int kMaxLines = 2 * kMaxPairs;

struct QuestionBank {
    std::int16_t kol = 0;
    TextTable Vopros;
    TextTable Otvet;
    // The pictures the lines name, each line's text without its name (picture_naming.h).
    PictureNames pictures;
};

enum class LoadError {
    NotFound,       // no file of that name
    NotRegularFile, // a folder, a pipe, a device
    NotReadable,    // exists but cannot be opened
    ReadFailed,     // opened, then a read failed
    TooManyLines,   // goes on after line 200
    OddLineCount,   // the last question has no answer line
    LastLineEmpty,  // an odd number of lines, the last of them empty
    NotText,        // a document, an archive, a picture or a program
    Utf16Unsure,    // zeros in every other byte as in UTF-16, but not surely text
    UnsureEncoding, // not UTF-8, and no single-byte encoding surely fits
    MixedLine,      // a line part in UTF-8 and part not
    Spreadsheet,    // a spreadsheet's rows, question and answer side by side
};

// Whether the file was read as text and what is wrong lies in its lines: the editor still
// takes such a file, and the check still reports on its lines.
bool isFaultOfLines(LoadError error);

struct LoadFailure {
    LoadError error;
    // TooManyLines: the first line too many (201); OddLineCount and LastLineEmpty: the number
    // of lines; ReadFailed: the number of lines read before the failure; MixedLine: that line;
    // Spreadsheet: the first row; otherwise 0.
    int line = 0;
    // The system's reason for NotReadable and ReadFailed, may be empty.
    QString reason;
    // MixedLine: the line's first character not in UTF-8, from 1.
    int column = 0;
    FileKind::Document document = FileKind::Document::None; // NotText
    text::Encoding likely = text::Encoding::Windows1251;    // UnsureEncoding
    Spreadsheet spreadsheet{};                              // Spreadsheet
};

// Either a whole bank or the reason there is none; never both.
using LoadOutcome = std::variant<QuestionBank, LoadFailure>;

// Reads a question file from an open device, up to the end of its data (or up to the start of
// line 201), into memory of the bank's own, each line in the encoding it is in (file_text.h).
// A bracketed name with no picture's ending is a reference when it names a file in `folder`
// (none when empty).
LoadOutcome readQuestionBank(QIODevice& in, const QString& folder = {});
struct FileText;
// What makes a file read as text no question file: a spreadsheet's rows, more than 200 lines,
// an odd number of lines. This is the one place these rules are decided; the board, the check
// and the editor all take their verdict from here.
std::optional<LoadFailure> questionFileFault(const FileText& file);
struct FileRefusal;
// The failure a file that is no text, or no text surely read, is refused with.
LoadFailure failureOfRefusal(const FileRefusal& refusal);
// Opens the file at `path` for reading, without blocking on pipes or devices, if it is a
// regular file; else the reason it cannot be read.
std::optional<LoadFailure> openQuestionFile(const QString& path, QFile& file);
// Opens the file at `path` (without blocking on pipes or devices) and reads it; the
// pictures its lines name are looked for in its folder.
LoadOutcome readQuestionFile(const QString& path);
// The message the host sees, in Russian, naming the full path of the file, what is wrong,
// where, and what to do about it.
QString describeFailure(const LoadFailure& failure, const QString& absolutePath);
// What is wrong with the lines of a file (isFaultOfLines()), in Russian, without the file's
// name or advice: "в файле нечётное число строк: 7, у вопроса в строке 7 нет строки с
// ответом". describeFailure() says it, and so do the check's findings and the editor's notes.
QString linesFault(const LoadFailure& failure);
// What a file that is no text is, as the host would name it: "документ Word (.docx)".
QString documentNameOf(FileKind::Document document);
// The name of an encoding as the host knows it.
QString encodingNameOf(text::Encoding encoding);
