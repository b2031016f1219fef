#include "questions/page_warmer.h"

#include <algorithm>
#include <sys/mman.h>

namespace {

// Small enough that a thread stops soon after it is told, large enough that each request is a
// whole run of huge pages. The caller takes the first piece itself.
constexpr qsizetype kPiece = qsizetype(8) << 20;
// Two threads keep ahead of a caller who copies at memory speed.
constexpr int kThreads = 2;

} // namespace

PageWarmer::PageWarmer(char* block, qsizetype size, qsizetype filled) : filled_(filled)
{
    for (int n = 0; n < kThreads; ++n)
        threads_.emplace_back(&PageWarmer::run, this, block, size, 1 + n);
}

// Pieces first, first + kThreads, ...: the pages are taken whole and left as the system gives
// them, all zero; a piece the caller has already passed is skipped, and a page it has reached
// meanwhile is already there and is not touched.
void PageWarmer::run(char* block, qsizetype size, int first)
{
#ifdef MADV_POPULATE_WRITE
    for (qsizetype begin = first * kPiece; begin < size; begin += kThreads * kPiece) {
        const qsizetype end = std::min(size, begin + kPiece);
        if (stopped_.load(std::memory_order_relaxed))
            return;
        if (filled_.load(std::memory_order_relaxed) >= end)
            continue;
        if (::madvise(block + begin, std::size_t(end - begin), MADV_POPULATE_WRITE) != 0)
            return; // a system without it: the caller takes its pages itself
    }
#else
    Q_UNUSED(block);
    Q_UNUSED(size);
    Q_UNUSED(first);
#endif
}

void PageWarmer::stop()
{
    stopped_.store(true, std::memory_order_relaxed);
    for (std::thread& thread : threads_)
        if (thread.joinable())
            thread.join();
}
