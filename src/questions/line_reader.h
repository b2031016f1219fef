#pragma once

#include <QByteArray>

class QIODevice;

// Splits a byte stream into lines. A line ends at CR LF, at a lone LF or at a lone CR; the
// break itself is consumed and never becomes part of a line. A break at the very end of the
// stream ends the last line without starting another. Lines may be of any length: the
// reader works through fixed-size chunks and grows only the line it is building.
class LineReader {
  public:
    enum class Status { Line, End, Failed };
    // What ended the last line read: a break, or the end of the data (None).
    enum class Break { None, Lf, CrLf, Cr };

    explicit LineReader(QIODevice& in);

    // Reads the next line into `line`. End means there was no further byte to read.
    Status next(QByteArray& line);
    // True when no byte is left; false when there is more, or reading failed (see failed()).
    bool atEnd();
    bool failed() const { return failed_; }
    Break lastBreak() const { return lastBreak_; }

  private:
    bool ensureData();

    QIODevice& in_;
    QByteArray chunk_;
    qsizetype pos_ = 0;
    bool eof_ = false;
    bool failed_ = false;
    Break lastBreak_ = Break::None;
};
