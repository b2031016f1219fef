#include "questions/owned_bytes.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <sys/mman.h>

namespace {

constexpr qsizetype kHugePage = qsizetype(2) << 20;
// Below this a file is taken in ordinary pages: a huge page would be mostly empty.
constexpr qsizetype kHugePagesFrom = 4 * kHugePage;
// From this size on, the pages are taken ahead on a thread of their own.
constexpr qsizetype kWarmFrom = 8 * kHugePage;

} // namespace

void OwnedBytes::Free::operator()(char* p) const { std::free(p); }

// Takes at least *capacity bytes, and says in *capacity how many it took.
OwnedBytes::Memory OwnedBytes::allocate(qsizetype* capacity)
{
    if (*capacity < kHugePagesFrom)
        return Memory(static_cast<char*>(std::malloc(std::size_t(*capacity))));
    *capacity = (*capacity + kHugePage - 1) / kHugePage * kHugePage;
    Memory memory(
        static_cast<char*>(std::aligned_alloc(std::size_t(kHugePage), std::size_t(*capacity))));
    // Only advice: where it is refused, the memory is the same.
    if (memory)
        ::madvise(memory.get(), std::size_t(*capacity), MADV_HUGEPAGE);
    return memory;
}

void OwnedBytes::added(qsizetype count)
{
    size_ += count;
    if (warmer_)
        warmer_->reached(size_);
}

char* OwnedBytes::room(qsizetype most, qsizetype* length)
{
    if (size_ == capacity_) {
        // One byte more than expected, so that the read that finds the end has room to try;
        // beyond that, half as much again.
        qsizetype capacity = data_ ? capacity_ + std::max(capacity_ / 2, most)
                                   : std::max<qsizetype>(expected_, 0) + 1;
        Memory bigger = allocate(&capacity);
        if (!bigger)
            return nullptr;
        warmer_.reset();
        if (size_ > 0)
            std::memcpy(bigger.get(), data_.get(), std::size_t(size_));
        data_ = std::move(bigger);
        capacity_ = capacity;
        if (capacity_ - size_ >= kWarmFrom)
            warmer_ = std::make_unique<PageWarmer>(data_.get(), capacity_, size_);
    }
    *length = std::min(most, capacity_ - size_);
    return data_.get() + size_;
}
