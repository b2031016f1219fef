#include "questions/spreadsheet_rows.h"

#include "questions/owned_bytes.h"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace {

// The first `c` at or after `from`, or the line's end.
qsizetype nextOf(QByteArrayView line, char c, qsizetype from)
{
    const void* found = std::memchr(line.data() + from, c, std::size_t(line.size() - from));
    return found ? static_cast<const char*>(found) - line.data() : line.size();
}

// The cells the line splits into at `separator`, outside quotes; 0 when the first or the last
// is empty. The separator and the quote are ASCII, the same in every encoding kept. The line
// is searched with memchr, from one separator or quote to the next: a long line without
// either costs one pass.
int cellsOf(QByteArrayView line, char separator)
{
    qsizetype sep = nextOf(line, separator, 0);
    if (sep == line.size())
        return 1;
    if (sep == 0)
        return 0;
    qsizetype quote = nextOf(line, '"', 0);
    int cells = 1;
    bool quoted = false;
    qsizetype cellStart = 0;
    while (sep < line.size()) {
        if (quote < sep) {
            quoted = !quoted;
            quote = nextOf(line, '"', quote + 1);
            continue;
        }
        if (!quoted) {
            ++cells;
            cellStart = sep + 1;
        }
        sep = nextOf(line, separator, sep + 1);
    }
    return cellStart == line.size() ? 0 : cells;
}

} // namespace

char spreadsheetSeparator(const FileText& file)
{
    if (file.lines.size() < 2)
        return 0;
    // Every line must agree, so the shortest are asked first: a file with one long question
    // and a short line anywhere is told apart without reading the long one.
    std::vector<std::size_t> order(file.lines.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return file.lines[a].size < file.lines[b].size;
    });
    const auto lineAt = [&](std::size_t n) {
        return file.bytes->view(file.lines[n].begin, file.lines[n].size);
    };
    for (const char separator : {';', '\t'}) {
        const int cells = cellsOf(lineAt(order.front()), separator);
        if (cells < 2)
            continue;
        bool all = true;
        for (std::size_t k = 1; k < order.size() && all; ++k)
            all = cellsOf(lineAt(order[k]), separator) == cells;
        if (all)
            return separator;
    }
    return 0;
}
