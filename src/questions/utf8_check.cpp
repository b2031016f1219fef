/*
 * Validates a growing buffer piece by piece, each check resuming where the last stopped. With a
 * thread, feed() only posts the new size for run() to check. settle() joins that thread, after
 * which the caller checks.
 */
#include "questions/utf8_check.h"

#include "questions/text_decoding.h"

Utf8Check::Utf8Check(bool onItsOwnThread)
{
    if (onItsOwnThread)
        thread_ = std::thread(&Utf8Check::run, this);
}

Utf8Check::~Utf8Check() { settle(); }

// Only this thread, or the thread while it runs, touches checked_ and valid_.
void Utf8Check::checkUpTo(const char* data, qsizetype end)
{
    if (!valid_ || end <= checked_)
        return;
    valid_ = text::isValidUtf8(data + checked_, end - checked_);
    checked_ = end;
}

void Utf8Check::feed(const char* data, qsizetype size)
{
    if (!thread_.joinable()) {
        // A character cut by the piece's end waits: with 10 bytes checked and 15 fed, the last a
        // two-byte lead, this stops at 14.
        checkUpTo(data, checked_ + text::wholeCharactersEnd(data + checked_, size - checked_));
        return;
    }
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        data_ = data;
        fed_ = size;
    }
    changed_.notify_one();
}

void Utf8Check::run()
{
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return finishing_ || fed_ > taken_; });
        const char* data = data_;
        const qsizetype fed = taken_ = fed_;
        const bool last = finishing_;
        // Checking unlocked lets feed() post meanwhile; several posts merge into one larger piece.
        lock.unlock();
        const qsizetype from = checked_;
        checkUpTo(data, from + text::wholeCharactersEnd(data + from, fed - from));
        lock.lock();
        if (last)
            return;
    }
}

void Utf8Check::settle()
{
    if (!thread_.joinable())
        return;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        finishing_ = true;
    }
    changed_.notify_one();
    thread_.join();
}

bool Utf8Check::isValid(const char* data, qsizetype size)
{
    settle();
    // No trimming here: a character cut at the very end is invalid.
    checkUpTo(data, size);
    return valid_;
}
