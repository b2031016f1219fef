#pragma once

#include <QtGlobal>

#include <condition_variable>
#include <mutex>
#include <thread>

// Whether a file's bytes are valid UTF-8, checked while the file is still being read: each
// piece as it arrives, so that the check follows the reading instead of coming after it. For
// a large file the check runs on a thread of its own and costs next to nothing beyond the
// reading; a small one is checked on the caller's thread.
class Utf8Check {
  public:
    explicit Utf8Check(bool onItsOwnThread);
    ~Utf8Check();
    Utf8Check(const Utf8Check&) = delete;
    Utf8Check& operator=(const Utf8Check&) = delete;

    // The data at `data` now holds `size` bytes, the ones fed before among them. Until
    // settle(), every call passes the same `data`.
    void feed(const char* data, qsizetype size);
    // Checks what was fed so far and lets the data move: later pieces are checked on the
    // caller's thread.
    void settle();
    // The verdict over the whole data, which ends at `size`.
    bool isValid(const char* data, qsizetype size);

  private:
    void checkUpTo(const char* data, qsizetype end);
    void run();

    bool valid_ = true;
    qsizetype checked_ = 0; // [0, checked_) is valid UTF-8

    // Shared with the thread, under the mutex.
    std::mutex mutex_;
    std::condition_variable changed_;
    const char* data_ = nullptr;
    qsizetype fed_ = 0;
    qsizetype taken_ = 0; // what the thread last took of fed_
    bool finishing_ = false;
    std::thread thread_;
};
