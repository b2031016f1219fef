#pragma once

#include "questions/picture_names.h"
#include "questions/text_table.h"

#include <QString>

#include <cstdint>
#include <variant>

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
};

struct LoadFailure {
    LoadError error;
    // TooManyLines: the first line too many (201); OddLineCount: the number of lines;
    // ReadFailed: the number of lines read before the failure; otherwise 0.
    int line = 0;
    // The system's reason for NotReadable and ReadFailed, may be empty.
    QString reason;
};

// Either a whole bank or the reason there is none; never both.
using LoadOutcome = std::variant<QuestionBank, LoadFailure>;

// Reads a question file from an open device, up to the end of its data (or up to the start of
// line 201), into memory of the bank's own.
LoadOutcome readQuestionBank(QIODevice& in);
// Opens the file at `path` (without blocking on pipes or devices) and reads it; the
// pictures its lines name are looked for in its folder.
LoadOutcome readQuestionFile(const QString& path);
// The message the host sees, in Russian, naming the full path of the file.
QString describeFailure(const LoadFailure& failure, const QString& absolutePath);
