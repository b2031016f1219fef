#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

// The records of comma-separated text as RFC 4180 has them, with any separator: a cell in
// double quotes may hold the separator, line breaks and doubled quotes ("" for one "); a
// record ends at a line break outside quotes (LF, CR LF or CR). A quote inside a cell that
// does not start with one is kept as it is, as Excel writes it.
//
// The same reading serves a decoded text (QStringView, cells as QString) and a file's bytes
// in any encoding the question files keep, where the quote, the separators and the line
// breaks are the ASCII bytes (QByteArrayView, cells as QByteArray).
namespace csv {

using Record = QStringList;

template <typename View, typename Cell>
class RecordReader {
  public:
    struct Next {
        QList<Cell> cells;
        bool quotedBreak = false; // a quoted cell holds a line break
    };

    RecordReader(View text, char separator) : text_(text), separator_(separator) {}

    bool atEnd() const { return at_ >= text_.size(); }

    // The next record; at the end, none (an empty record).
    Next next()
    {
        Next record;
        Cell cell;
        bool quoted = false;
        bool begun = false; // the cell has a character, or its opening quote
        for (; at_ < text_.size(); ++at_) {
            const auto c = text_[at_];
            if (quoted) {
                if (c != '"') {
                    record.quotedBreak = record.quotedBreak || c == '\n' || c == '\r';
                    cell.append(c);
                } else if (at_ + 1 < text_.size() && text_[at_ + 1] == '"') {
                    cell.append(text_[++at_]);
                } else {
                    quoted = false;
                }
            } else if (c == '"' && !begun) {
                quoted = begun = true;
            } else if (c == separator_) {
                record.cells.append(std::move(cell));
                cell = Cell();
                begun = false;
            } else if (c == '\n' || c == '\r') {
                if (c == '\r' && at_ + 1 < text_.size() && text_[at_ + 1] == '\n')
                    ++at_;
                ++at_;
                record.cells.append(std::move(cell));
                return record;
            } else {
                cell.append(c);
                begun = true;
            }
        }
        if (begun || !record.cells.isEmpty())
            record.cells.append(std::move(cell));
        return record;
    }

  private:
    View text_;
    qsizetype at_ = 0;
    char separator_;
};

using TextRecords = RecordReader<QStringView, QString>;
using ByteRecords = RecordReader<QByteArrayView, QByteArray>;

std::vector<Record> recordsOf(QStringView text, QChar separator);

} // namespace csv
