/*
 * Splits separated text into records in one pass over its characters, and picks a separator by
 * trial. Both public functions run the same reader: recordsOf() without a limit, separatorOf()
 * over a small sample for each candidate. A reader serves for one text, since its records are
 * moved out at the end.
 */
#include "editor/csv_records.h"

#include <algorithm>
#include <limits>
#include <map>

namespace csv {

namespace {

class Reader {
  public:
    // At most `most` records are read.
    Reader(QChar separator, std::size_t most) : separator_(separator), most_(most) {}

    std::vector<Record> read(QStringView text)
    {
        for (qsizetype k = 0; k < text.size() && records_.size() < most_; ++k) {
            const QChar c = text[k];
            if (quoted_) {
                if (c != u'"')
                    cell_.append(c);
                else if (k + 1 < text.size() && text[k + 1] == u'"')
                    cell_.append(text[++k]);
                else
                    quoted_ = false;
            } else if (c == u'"' && !begun_) {
                // Only the first character of a cell can open quotes. begun_ stays set after the
                // closing quote, so a later quote in that cell is plain text: "a"b" reads as ab".
                quoted_ = begun_ = true;
            } else if (c == separator_) {
                endCell();
            } else if (c == u'\n' || c == u'\r') {
                if (c == u'\r' && k + 1 < text.size() && text[k + 1] == u'\n')
                    ++k;
                endRecord();
            } else {
                cell_.append(c);
                begun_ = true;
            }
        }
        // The last record may lack a line break. With a comma, "a," gives two cells, the second
        // empty, while text that ends in a line break adds no empty record.
        if ((begun_ || !record_.isEmpty()) && records_.size() < most_)
            endRecord();
        return std::move(records_);
    }

  private:
    void endCell()
    {
        record_.append(cell_);
        cell_.clear();
        begun_ = false;
    }
    void endRecord()
    {
        endCell();
        records_.push_back(std::move(record_));
        record_.clear();
    }

    QChar separator_;
    std::size_t most_;
    std::vector<Record> records_;
    Record record_;
    QString cell_;
    bool quoted_ = false;
    bool begun_ = false; // the cell has a character, or its opening quote
};

// How many records are looked at to tell the separator.
constexpr std::size_t kSample = 50;

// How many of the first records have the count of cells most of them have, if two or more.
std::size_t agreeing(QStringView text, QChar separator)
{
    const std::vector<Record> records = Reader(separator, kSample).read(text);
    std::map<qsizetype, std::size_t> counts;
    for (const Record& record : records)
        if (record.size() >= 2)
            ++counts[record.size()];
    std::size_t most = 0;
    // Records of 3, 3, 2 and 1 cells give 2.
    for (const auto& [cells, count] : counts)
        most = std::max(most, count);
    return most;
}

} // namespace

std::vector<Record> recordsOf(QStringView text, QChar separator)
{
    return Reader(separator, std::numeric_limits<std::size_t>::max()).read(text);
}

QChar separatorOf(QStringView text)
{
    QChar best;
    std::size_t bestAgreeing = 0;
    for (const QChar separator : {QChar(u'\t'), QChar(u';'), QChar(u',')}) {
        const std::size_t count = agreeing(text, separator);
        // Only a higher count wins, so the order of the list settles ties, and counts of zero
        // leave the null QChar.
        if (count > bestAgreeing) {
            best = separator;
            bestAgreeing = count;
        }
    }
    return best;
}

} // namespace csv
