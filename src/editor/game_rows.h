#pragma once

#include "questions/question_file.h"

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

struct Row {
    QString question;
    QString answer;
    QString questionPicture; // a name below the question file's folder, or empty
    QString answerPicture;

    bool operator==(const Row& other) const;
    bool operator!=(const Row& other) const { return !(*this == other); }
};

using Rows = std::vector<Row>;

// A text as one line of the file: every line break (CR, LF, CR LF, U+2028, U+2029, and the
// vertical tab and form feed that Word writes for them) becomes one space, so that typed or
// pasted text never splits a line in two and shifts every later pair.
QString asOneLine(const QString& text);

// The file's line for a text and the picture it names.
QString lineOf(const QString& text, const QString& picture);

// The row as the file gives it back once written: its texts on one line each, a name at a
// text's end in brackets taken for its picture when it has none, and the blanks before a
// picture's name gone (the board drops them). turBytes() of rows read back by the board's
// loader gives exactly asFileReads() of each row.
Row asFileReads(const Row& row);

// The file the board reads best: UTF-8 without a mark, LF after every line.
QByteArray turBytes(const Rows& rows);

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

// Reads a question file as the board does (the loader's decoders), but takes what the board
// would refuse where its rows are still plain: an odd number of lines, more than 200. Reads
// the disk: for a worker, or before the window opens.
std::variant<OpenedGame, OpenFailure> openGameFile(const QString& path);

} // namespace editor

Q_DECLARE_METATYPE(editor::Row)
Q_DECLARE_METATYPE(editor::Rows)
Q_DECLARE_METATYPE(editor::OpenedGame)
Q_DECLARE_METATYPE(editor::OpenFailure)
