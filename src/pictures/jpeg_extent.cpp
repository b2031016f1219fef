#include "pictures/jpeg_extent.h"

#include <cstring>

namespace pictures {
namespace {

constexpr quint8 kMarker = 0xff;
constexpr quint8 kStartOfScan = 0xda;
constexpr quint8 kEndOfImage = 0xd9;

quint8 at(const QByteArray& bytes, qsizetype n) { return quint8(bytes[n]); }

// Markers that stand alone, without a length: restarts and TEM.
bool standsAlone(quint8 marker) { return (marker >= 0xd0 && marker <= 0xd7) || marker == 0x01; }

// The next 0xff from `from`, or the end.
qsizetype nextMarkerByte(const QByteArray& bytes, qsizetype from)
{
    if (from >= bytes.size())
        return bytes.size();
    const void* found =
        std::memchr(bytes.constData() + from, kMarker, std::size_t(bytes.size() - from));
    return found ? static_cast<const char*>(found) - bytes.constData() : bytes.size();
}

// The end of a scan's entropy-coded data: the first marker in it that is neither a stuffed
// 0xff (followed by 0x00) nor a restart.
qsizetype scanEnd(const QByteArray& bytes, qsizetype from)
{
    for (qsizetype n = nextMarkerByte(bytes, from); n + 1 < bytes.size();
         n = nextMarkerByte(bytes, n + 1)) {
        const quint8 next = at(bytes, n + 1);
        if (next != 0x00 && next != kMarker && !standsAlone(next))
            return n;
    }
    return bytes.size();
}

} // namespace

std::optional<qsizetype> jpegImageEnd(const QByteArray& bytes)
{
    if (bytes.size() < 2 || at(bytes, 0) != kMarker || at(bytes, 1) != 0xd8)
        return std::nullopt;
    qsizetype n = 2;
    while (true) {
        // Between segments there may be bytes that are none (libjpeg skips them too) and
        // fill bytes of 0xff before a marker.
        n = nextMarkerByte(bytes, n);
        while (n < bytes.size() && at(bytes, n) == kMarker)
            ++n;
        if (n >= bytes.size())
            return std::nullopt;
        const quint8 marker = at(bytes, n++);
        if (marker == kEndOfImage)
            return n;
        if (standsAlone(marker) || marker == 0x00)
            continue;
        if (n + 2 > bytes.size())
            return std::nullopt;
        const qsizetype length = qsizetype(at(bytes, n)) << 8 | at(bytes, n + 1);
        if (length < 2)
            return std::nullopt;
        n += length;
        if (marker == kStartOfScan)
            n = scanEnd(bytes, n);
    }
}

} // namespace pictures
