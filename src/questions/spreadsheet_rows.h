#pragma once

#include <QByteArrayView>

struct FileText;

// The editor's command that reads a spreadsheet's rows, named so wherever the advice is given.
inline constexpr const char* kImportCommandName = "Импорт таблицы…";

// Whether a text is a spreadsheet's rows rather than question and answer lines, as Excel,
// LibreOffice Calc and Google Sheets export them: cells split by ",", ";" or a tab, a cell in
// quotes holding separators and line breaks (Alt+Enter in a cell), a row of headings
// ("Вопрос", "Ответ"), a column of the questions' numbers, Excel's "sep=;" on the first line.
//
// Such a file is refused by the board rather than read as its lines: read as lines, half its
// questions would silently become answers, and a cell with a line break would shift every
// later pair. The editor's import reads it instead.
struct Spreadsheet {
    char separator = 0; // ',', ';' or a tab; 0: not a spreadsheet
    bool headings = false;
    bool numbers = false;      // a first column of numbers
    bool quotedBreaks = false; // a quoted cell holds a line break
    bool named = false;        // "sep=" named the separator
    explicit operator bool() const { return separator != 0; }
};

enum class TableSureness {
    // Sure enough to refuse a question file: a text of question lines with commas in it is
    // no spreadsheet.
    ToRefuse,
    // Sure enough to read the cells of a file the host says is a table: every row has the same
    // cells, two or more.
    ToImport,
};

// The text's bytes or characters: the separators, the quote and the line breaks are ASCII in
// every encoding a question file is kept in.
Spreadsheet spreadsheetOf(QByteArrayView text, TableSureness sureness);
// The lines of a file as read (file_text.h), the line breaks between them included.
Spreadsheet spreadsheetOf(const FileText& file);
// Excel's first line "sep=;", with its break: its size, 0 when the text has none.
qsizetype namedSeparatorSize(QByteArrayView text);
