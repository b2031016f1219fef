#pragma once

#include "questions/file_text.h"

// Whether a file is a spreadsheet's rows rather than question and answer lines: every line,
// two or more of them, holds the same number of cells, at least two, split by the same
// separator (";" as Excel and Calc write CSV in Russian, or a tab as in Excel's "Text"), with
// text before the first separator and after the last. Separators inside a quoted cell do not
// count. Returns the separator, or 0.
//
// Such a file is refused rather than read as its rows: a row's cells could be a question and
// its answer, or a number, a question and an answer, or a question whose text has a ";" in it,
// and no reading of them is sure. Read as lines, half its questions would silently become
// answers.
char spreadsheetSeparator(const FileText& file);
