#pragma once

#include <QChar>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

// The records of comma-separated text as RFC 4180 has them, with any separator: a cell in
// double quotes may hold the separator, line breaks and doubled quotes ("" for one "); a
// record ends at a line break outside quotes (LF, CR LF or CR). A quote inside a cell that
// does not start with one is kept as it is, as Excel writes it.
namespace csv {

using Record = QStringList;

std::vector<Record> recordsOf(QStringView text, QChar separator);

// The separator the text is most likely written with: of a tab, ";" and ",", the one that
// splits the most of its first records into the same number of cells, two or more; a tab
// before ";" before "," when they split as many. A null QChar when none splits any record.
QChar separatorOf(QStringView text);

} // namespace csv
