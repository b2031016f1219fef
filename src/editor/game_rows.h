#pragma once

#include "questions/question_file.h"
#include "questions/question_pairs.h"

#include <QByteArray>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include <variant>
#include <vector>

// A game as the question editor holds it: one row a question, in the order the board opens
// them, seven to a round. A row's texts are single lines (a line of the file each), the
// pictures' names apart from them; the file writes a name at its line's end in brackets.
namespace editor {

inline constexpr int kMaxRows = kMaxPairs;

// The file's own pairs, reader and writer (question_pairs.h).
using Row = question_format::Pair;
using Rows = question_format::Pairs;
using question_format::asOneLine;
using question_format::lineOf;
using question_format::turBytes;

// A question file opened in the editor: its rows, and what the host should know of how it
// was read (in Russian): an answer missing on the last question, questions past the 100th
// left out, an encoding other than UTF-8 that saving will change.
struct OpenedGame {
    Rows rows;
    QStringList notes;
    bool missing = false; // no such file: a new game, made at the first save
};

// Why a file cannot be opened, in Russian, naming it.
struct OpenFailure {
    QString message;
    bool spreadsheet = false; // a spreadsheet's rows: importSpreadsheet() reads it
};

// Reads a question file as the board does (the loader's decoders and verdict), but takes what
// the board would refuse where its rows are still plain: an odd number of lines, more than
// 200. A spreadsheet's rows are offered to the import instead. Reads the disk: for a worker,
// or before the window opens.
std::variant<OpenedGame, OpenFailure> openGameFile(const QString& path);

} // namespace editor

Q_DECLARE_METATYPE(editor::Row)
Q_DECLARE_METATYPE(editor::Rows)
Q_DECLARE_METATYPE(editor::OpenedGame)
Q_DECLARE_METATYPE(editor::OpenFailure)
