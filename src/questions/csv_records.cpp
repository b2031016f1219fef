/*
 * Drains a TextRecords reader into a list; empty text gives no records, and a final line break
 * adds none.
 */
#include "questions/csv_records.h"

namespace csv {

std::vector<Record> recordsOf(QStringView text, QChar separator)
{
    std::vector<Record> records;
    TextRecords reader(text, char(separator.unicode()));
    while (!reader.atEnd())
        records.push_back(reader.next().cells);
    return records;
}

} // namespace csv
