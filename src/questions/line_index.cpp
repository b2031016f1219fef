#include "questions/line_index.h"

#include <algorithm>
#include <cstring>

// The next LF at or after `from`, or -1. An LF found beyond a lone CR is kept for the lines
// that follow, so that a file of lone CRs is not searched again and again.
qsizetype LineIndex::nextLf(const char* data, qsizetype from)
{
    if (lf_ >= from)
        return lf_;
    const qsizetype start = std::max(from, noLfBefore_);
    const void* found = std::memchr(data + start, '\n', std::size_t(size_ - start));
    if (!found) {
        noLfBefore_ = size_;
        return -1;
    }
    lf_ = static_cast<const char*>(found) - data;
    return lf_;
}

void LineIndex::scan(const char* data, qsizetype size, qsizetype most)
{
    size_ = size;
    qsizetype pos = scanned_;
    if (crAtEnd_ && pos < size) {
        crAtEnd_ = false;
        if (data[pos] == '\n')
            ++pos;
        lineStart_ = pos;
    }
    while (pos < size && qsizetype(lines_.size()) <= most) {
        const qsizetype lf = nextLf(data, pos);
        const qsizetype span = (lf < 0 ? size : lf) - pos;
        const void* cr = std::memchr(data + pos, '\r', std::size_t(span));
        if (!cr && lf < 0) {
            pos = size; // the line goes on past the data so far
            break;
        }
        const qsizetype brk = cr ? static_cast<const char*>(cr) - data : lf;
        lines_.push_back({lineStart_, brk - lineStart_});
        pos = brk + 1;
        if (data[brk] == '\r') {
            if (pos == size)
                crAtEnd_ = true;
            else if (data[pos] == '\n')
                ++pos;
        }
        lineStart_ = pos;
    }
    scanned_ = pos;
}

qsizetype LineIndex::begun() const
{
    const bool more = !crAtEnd_ && size_ > lineStart_;
    return qsizetype(lines_.size()) + (more ? 1 : 0);
}

void LineIndex::finish()
{
    if (begun() > qsizetype(lines_.size()))
        lines_.push_back({lineStart_, size_ - lineStart_});
}
