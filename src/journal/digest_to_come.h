#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <atomic>
#include <thread>

namespace journal {

// The SHA-256 of a device's bytes in lowercase hex, read piece by piece; empty when a read
// fails or `stop` is set on the way.
QByteArray sha256Of(QIODevice& in, const std::atomic<bool>& stop);

// The digest of a file, made on a thread of its own from begin() on (or at take(), if it has
// not begun). Given up, within a piece, when it is no longer wanted, so that ending the
// program never waits for it.
class DigestToCome {
  public:
    explicit DigestToCome(const QString& path) : path_(path) {}
    ~DigestToCome();
    DigestToCome(const DigestToCome&) = delete;
    DigestToCome& operator=(const DigestToCome&) = delete;

    void begin();
    // Waits for the digest.
    QByteArray take();

  private:
    QString path_;
    std::atomic<bool> stop_{false};
    bool begun_ = false;
    QByteArray sha256_;
    std::thread thread_;
};

} // namespace journal
