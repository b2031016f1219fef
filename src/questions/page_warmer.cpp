#include "questions/page_warmer.h"

#include <sys/mman.h>

namespace {

// Small enough that the thread stops soon after it is told, large enough that each request
// is a whole run of huge pages.
constexpr qsizetype kPiece = qsizetype(8) << 20;
constexpr qsizetype kPage = 4096;

} // namespace

PageWarmer::PageWarmer(char* block, qsizetype size) : thread_(&PageWarmer::run, this, block, size)
{
}

void PageWarmer::run(char* block, qsizetype size)
{
#ifdef MADV_POPULATE_WRITE
    // Pages are taken whole and left as the system gives them, all zero: a page the caller has
    // reached meanwhile is already there and is not touched.
    for (qsizetype end = size; !stopped_.load(std::memory_order_relaxed);) {
        qsizetype begin = std::max(end - kPiece, filled_.load(std::memory_order_relaxed));
        begin -= begin % kPage; // the call takes whole pages
        if (begin >= end)
            return;
        if (::madvise(block + begin, std::size_t(end - begin), MADV_POPULATE_WRITE) != 0)
            return; // a system without it: the caller takes its pages itself
        end = begin;
    }
#else
    Q_UNUSED(block);
    Q_UNUSED(size);
#endif
}

void PageWarmer::stop()
{
    stopped_.store(true, std::memory_order_relaxed);
    if (thread_.joinable())
        thread_.join();
}
