#pragma once

#include "questions/page_warmer.h"

#include <QByteArrayView>

#include <memory>

// A file's bytes in memory the program owns: read once and never changed after, whatever
// later happens to the file itself. A large file goes on huge pages where the system offers
// them, which makes taking fresh memory several times cheaper than page by page, and its
// pages are taken ahead of the reading, on a thread of their own.
class OwnedBytes {
  public:
    // Room for `expected` bytes, the size the file had when it was opened, is taken at the
    // first room().
    explicit OwnedBytes(qsizetype expected) : expected_(expected) {}

    const char* data() const { return data_.get(); }
    qsizetype size() const { return size_; }
    QByteArrayView view(qsizetype begin, qsizetype size) const { return {data() + begin, size}; }

    // Free room after the data, at least one byte and at most `most`, its length in `length`;
    // nullptr when no memory is left. Grows when the room is used up (the file has grown since
    // it was opened); the data then moves.
    char* room(qsizetype most, qsizetype* length);
    // Whether the next room() moves the data.
    bool willMove() const { return data_ && size_ == capacity_; }
    // `count` bytes were written into the room.
    void added(qsizetype count);
    // No more bytes come: no more memory is taken ahead.
    void complete() { warmer_.reset(); }

  private:
    struct Free {
        void operator()(char* p) const;
    };
    using Memory = std::unique_ptr<char[], Free>;
    static Memory allocate(qsizetype* capacity);

    qsizetype expected_;
    Memory data_;
    qsizetype size_ = 0;
    qsizetype capacity_ = 0;
    std::unique_ptr<PageWarmer> warmer_; // declared after data_: stops before it is freed
};
