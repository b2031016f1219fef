#pragma once

#include <QByteArray>
#include <QIODevice>

#include <algorithm>

// A device that hands out its bytes a few at a time, as a slow disk or a network file system
// may, that can fail at a given byte, and that can claim another size than it has, like a file
// that grows after it was opened. Header-only: the fuzzer uses it too.
class PieceDevice : public QIODevice {
  public:
    PieceDevice(QByteArray bytes, qint64 piece, qint64 failAt = -1, qint64 claimedSize = -1)
        : bytes_(std::move(bytes)), piece_(std::max<qint64>(1, piece)), failAt_(failAt),
          claimedSize_(claimedSize < 0 ? bytes_.size() : claimedSize)
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }

    qint64 size() const override { return claimedSize_; }
    // Reads go through readData() one by one, each piece as it is handed out.
    bool isSequential() const override { return false; }

  protected:
    qint64 readData(char* data, qint64 most) override
    {
        if (failAt_ >= 0 && at_ >= failAt_)
            return -1;
        qint64 count = std::min({most, piece_, qint64(bytes_.size()) - at_});
        if (failAt_ >= 0)
            count = std::min(count, failAt_ - at_);
        std::copy_n(bytes_.constData() + at_, count, data);
        at_ += count;
        return count;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

  private:
    QByteArray bytes_;
    qint64 piece_;
    qint64 failAt_;
    qint64 claimedSize_;
    qint64 at_ = 0;
};
