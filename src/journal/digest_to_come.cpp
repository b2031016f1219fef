/*
 * Hashes a file on a background thread, which begin() starts once. sha256_ has no lock: take()
 * reads it only after joining the thread, and that join makes the write visible. The destructor
 * sets stop_ before it joins, so it waits for one piece at most.
 */
#include "journal/digest_to_come.h"

#include <QCryptographicHash>
#include <QFile>

namespace journal {

QByteArray sha256Of(QIODevice& in, const std::atomic<bool>& stop)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QByteArray piece(1 << 20, Qt::Uninitialized);
    for (;;) {
        // Relaxed order is enough, as the flag announces no other data.
        if (stop.load(std::memory_order_relaxed))
            return {};
        const qint64 got = in.read(piece.data(), piece.size());
        if (got < 0)
            return {};
        if (got == 0)
            return hash.result().toHex();
        hash.addData(QByteArrayView(piece.constData(), got));
    }
}

void DigestToCome::begin()
{
    if (begun_)
        return;
    begun_ = true;
    thread_ = std::thread([this] {
        QFile file(path_);
        if (file.open(QIODevice::ReadOnly))
            sha256_ = sha256Of(file, stop_);
    });
}

DigestToCome::~DigestToCome()
{
    stop_.store(true, std::memory_order_relaxed);
    if (thread_.joinable())
        thread_.join();
}

QByteArray DigestToCome::take()
{
    begin();
    if (thread_.joinable())
        thread_.join();
    return sha256_;
}

} // namespace journal
