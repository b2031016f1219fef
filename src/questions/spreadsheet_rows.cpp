#include "questions/spreadsheet_rows.h"

#include "questions/owned_bytes.h"

namespace {

// The cells the line splits into at `separator`, outside quotes; 0 when the first or the last
// is empty. The separator and the quote are ASCII, the same in every encoding kept.
int cellsOf(QByteArrayView line, char separator)
{
    int cells = 1;
    bool quoted = false;
    qsizetype cellStart = 0;
    for (qsizetype k = 0; k < line.size(); ++k) {
        if (line[k] == '"')
            quoted = !quoted;
        if (line[k] != separator || quoted)
            continue;
        if (cells == 1 && k == 0)
            return 0;
        ++cells;
        cellStart = k + 1;
    }
    return cellStart == line.size() ? 0 : cells;
}

} // namespace

char spreadsheetSeparator(const FileText& file)
{
    if (file.lines.size() < 2)
        return 0;
    for (const char separator : {';', '\t'}) {
        const auto lineAt = [&](std::size_t n) {
            return file.bytes->view(file.lines[n].begin, file.lines[n].size);
        };
        const int cells = cellsOf(lineAt(0), separator);
        if (cells < 2)
            continue;
        bool all = true;
        for (std::size_t n = 1; n < file.lines.size() && all; ++n)
            all = cellsOf(lineAt(n), separator) == cells;
        if (all)
            return separator;
    }
    return 0;
}
