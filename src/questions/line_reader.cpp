#include "questions/line_reader.h"

#include <QIODevice>

#include <cstring>

namespace {

constexpr qsizetype kChunkBytes = 1 << 20;

// The first CR or LF in [begin, begin + size), or nullptr. The CR search is limited to the
// stretch before the first LF, so a file of short LF-ended lines is scanned once.
const char* findBreak(const char* begin, qsizetype size)
{
    const auto* lf = static_cast<const char*>(std::memchr(begin, '\n', size_t(size)));
    const qsizetype crSpan = lf ? lf - begin : size;
    const auto* cr = static_cast<const char*>(std::memchr(begin, '\r', size_t(crSpan)));
    return cr ? cr : lf;
}

} // namespace

LineReader::LineReader(QIODevice& in) : in_(in) {}

bool LineReader::ensureData()
{
    if (pos_ < chunk_.size())
        return true;
    if (eof_)
        return false;
    chunk_.resize(kChunkBytes);
    const qint64 got = in_.read(chunk_.data(), kChunkBytes);
    if (got <= 0) {
        failed_ = got < 0;
        eof_ = true;
        chunk_.clear();
        pos_ = 0;
        return false;
    }
    chunk_.resize(qsizetype(got));
    pos_ = 0;
    return true;
}

bool LineReader::atEnd() { return !ensureData() && !failed_; }

LineReader::Status LineReader::next(QByteArray& line)
{
    line.resize(0); // keeps the buffer of the last line for the next
    lastBreak_ = Break::None;
    if (!ensureData())
        return failed_ ? Status::Failed : Status::End;
    for (;;) {
        const char* begin = chunk_.constData() + pos_;
        const qsizetype size = chunk_.size() - pos_;
        if (const char* brk = findBreak(begin, size)) {
            line.append(begin, brk - begin);
            pos_ += (brk - begin) + 1;
            lastBreak_ = *brk == '\n' ? Break::Lf : Break::Cr;
            if (*brk == '\r' && ensureData() && chunk_.at(pos_) == '\n') {
                ++pos_;
                lastBreak_ = Break::CrLf;
            }
            return failed_ ? Status::Failed : Status::Line;
        }
        line.append(begin, size);
        pos_ = chunk_.size();
        if (!ensureData())
            return failed_ ? Status::Failed : Status::Line;
    }
}
