#pragma once

#include "editor/game_rows.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <variant>

namespace editor {

// Rows of a spreadsheet as Excel and LibreOffice save them: CSV separated by ";" (Russian
// Windows) or ",", or tab-separated text; UTF-8 with or without a mark, Windows-1251 (or
// another single-byte encoding the loader is sure of), UTF-16 with a mark (Excel's "Unicode
// text"). Quoted cells may hold separators, doubled quotes and line breaks; a break inside
// a cell becomes a space. The question is the first column with text and the answer the next;
// a first column of numbers only is taken for the questions' numbers and skipped, and a first
// row that reads "Вопрос", "Ответ" for headings. A picture's name at a cell's end, in
// brackets, is the picture, as in the question file. At most kMaxRows rows are taken. The
// separator, the headings and the numbers are told by the board's own spreadsheet detector
// (spreadsheet_rows.h): a text whose rows do not all split into the same cells is no table,
// and its lines are never split at the commas they hold.
struct ImportedRows {
    Rows rows;
    QStringList notes; // in Russian: rows left out, cells past the answer ignored
};

// The rows, or why there are none, in Russian, naming the file as `fileName` when given.
std::variant<ImportedRows, QString> importSpreadsheet(const QByteArray& bytes,
                                                      const QString& fileName = QString());

} // namespace editor
