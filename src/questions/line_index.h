#pragma once

#include <QtGlobal>

#include <vector>

// Where the lines of a file lie in its bytes, found while the file is read. A line ends at
// CR LF, at a lone LF or at a lone CR; the break itself is never part of a line. A break at
// the very end of the data ends the last line without starting another. Lines may be of any
// length; the bytes are looked at once, with memchr.
class LineIndex {
  public:
    struct Line {
        qsizetype begin;
        qsizetype size;
    };

    // The first line begins at byte `start`, after a byte-order mark.
    explicit LineIndex(qsizetype start = 0) : lineStart_(start), scanned_(start) {}

    // The data now holds `size` bytes, the ones seen before among them. Looks no further
    // than it takes to see `most` whole lines and the start of one more.
    void scan(const char* data, qsizetype size, qsizetype most);
    // The data is complete: a last line without a break is whole too.
    void finish();

    // The lines that have ended, each at the first byte of its break. The last line begun is
    // not among them until finish().
    const std::vector<Line>& lines() const { return lines_; }
    // Of those, the lines whose break has been seen in full: a CR as the very last byte so far
    // may yet be followed by its LF.
    qsizetype wholeLines() const { return qsizetype(lines_.size()) - (crAtEnd_ ? 1 : 0); }
    // Lines that have begun, the whole ones and one more if any byte follows the last break.
    qsizetype begun() const;

  private:
    qsizetype nextLf(const char* data, qsizetype from);

    std::vector<Line> lines_;
    qsizetype size_ = 0;
    qsizetype lineStart_ = 0; // where the line after the last break begins
    qsizetype scanned_ = 0;   // bytes looked at
    bool crAtEnd_ = false;    // the last byte so far is a CR that ended a line
    qsizetype lf_ = -1;       // an LF found ahead of scanned_, if any
    qsizetype noLfBefore_ = 0;
};
