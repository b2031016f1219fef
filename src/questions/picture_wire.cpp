/*
 * Packs a decoding request into three strings and its outcome into one block of bytes, and unpacks
 * both, giving none for what is malformed or out of range. arguments pairs with request and encode
 * with decode, and the two of a pair must change together. A reply is a header, then either a
 * failure's reason or the pixels, an animation's counts and delays coming before its pixels.
 */
#include "questions/picture_wire.h"

#include <algorithm>
#include <cstring>

namespace picture_wire {
namespace {

constexpr char kMagic[4] = {'T', 'R', 'V', 'P'};
enum : quint32 { kPixels = 0, kFailure = 1, kFrames = 2 };
// A reason goes as its UTF-16 code units, each in the machine's byte order, so that any text
// arrives as it was sent: a byte-order mark at its start and half a surrogate pair included.
constexpr int kLargestDetail = kLongestReason * 2;
// The magic, the status and three values: width, height and alpha for pixels; fault, reason's size
// in bytes and a zero for a failure.
constexpr int kHeader = 4 + 4 * 4;
constexpr int kLargestSide = 1 << 14;
// After an animation's header: its frames' count and plays, then each frame's delay.
constexpr int kFramesHeader = kHeader + 2 * 4;
// A GIF plays at most 65535 times after its first.
constexpr quint32 kMostPlays = 65536;

void put(QByteArray& out, quint32 value) { out.append(reinterpret_cast<const char*>(&value), 4); }

// Checks no bounds: the caller must already know that four bytes lie at `at`.
quint32 take(const QByteArray& in, qsizetype at)
{
    quint32 value = 0;
    std::memcpy(&value, in.constData() + at, 4);
    return value;
}

bool boxFits(QSize box)
{
    return box.width() >= 1 && box.height() >= 1 && box.width() <= kLargestSide &&
           box.height() <= kLargestSide;
}

} // namespace

QByteArray nameOf(PictureKind kind) { return formatOf(kind); }

QStringList arguments(PictureKind kind, QSize box)
{
    return {QString::fromLatin1(nameOf(kind)), QString::number(box.width()),
            QString::number(box.height())};
}

// Refuses a wrong count, a side that is no number or lies outside 1 to 16384, and an unknown kind.
std::optional<std::pair<PictureKind, QSize>> request(const QStringList& arguments)
{
    if (arguments.size() != 3)
        return std::nullopt;
    bool wide = false;
    bool high = false;
    const QSize box(arguments[1].toInt(&wide), arguments[2].toInt(&high));
    if (!wide || !high || !boxFits(box))
        return std::nullopt;
    if (const std::optional<PictureKind> kind = kindOfFormat(arguments[0]))
        return std::make_pair(*kind, box);
    return std::nullopt;
}

QByteArray encode(const Reply& reply)
{
    QByteArray out(kMagic, 4);
    if (const auto* pixels = std::get_if<Pixels>(&reply)) {
        // Having delays is what marks an animation; a still goes without count, plays or delays.
        put(out, pixels->delays.empty() ? kPixels : kFrames);
        put(out, quint32(pixels->size.width()));
        put(out, quint32(pixels->size.height()));
        put(out, pixels->alpha ? 1 : 0);
        if (!pixels->delays.empty()) {
            put(out, quint32(pixels->delays.size()));
            put(out, quint32(pixels->plays));
            for (int delay : pixels->delays)
                put(out, quint32(delay));
        }
        out += pixels->words;
        return out;
    }
    const auto& failure = std::get<PictureFailure>(reply);
    // Cut here because decode refuses a reason of more than kLargestDetail bytes.
    const QString reason = failure.detail.left(kLongestReason);
    const QByteArray detail(reinterpret_cast<const char*>(reason.utf16()),
                            reason.size() * qsizetype(sizeof(char16_t)));
    put(out, kFailure);
    put(out, quint32(failure.fault));
    put(out, quint32(detail.size()));
    put(out, 0);
    out += detail;
    return out;
}

std::optional<Reply> decode(QByteArray bytes, QSize box)
{
    if (bytes.size() < kHeader || !bytes.startsWith(QByteArray(kMagic, 4)))
        return std::nullopt;
    const quint32 status = take(bytes, 4);
    if (status == kFailure) {
        const quint32 fault = take(bytes, 8);
        const quint32 size = take(bytes, 12);
        // SvgExternal is the last fault accepted, so the order of PictureFault matters here. An
        // odd size would end in half a code unit.
        if (fault > quint32(PictureFault::SvgExternal) || size > kLargestDetail || size % 2 != 0 ||
            bytes.size() != kHeader + qsizetype(size))
            return std::nullopt;
        QString reason(qsizetype(size / 2), Qt::Uninitialized);
        std::memcpy(reason.data(), bytes.constData() + kHeader, size);
        return PictureFailure{PictureFault(fault), reason};
    }
    const quint32 width = take(bytes, 8);
    const quint32 height = take(bytes, 12);
    const quint32 alpha = take(bytes, 16);
    if ((status != kPixels && status != kFrames) || width < 1 || height < 1 ||
        width > quint32(box.width()) || height > quint32(box.height()) || alpha > 1)
        return std::nullopt;
    Pixels pixels{QSize(int(width), int(height)), alpha == 1, {}, {}, 0};
    qsizetype at = kHeader;
    if (status == kFrames) {
        if (bytes.size() < kFramesHeader)
            return std::nullopt;
        const quint32 count = take(bytes, kHeader);
        const quint32 plays = take(bytes, kHeader + 4);
        // Comes before the loop, which reads the delays unchecked. The product is taken in 64
        // bits, since three factors could overflow 32.
        if (count < 2 || count > quint32(kMostFrames) || plays > kMostPlays ||
            qint64(count) * width * height > kMostFramePixels ||
            bytes.size() < kFramesHeader + qsizetype(count) * 4)
            return std::nullopt;
        pixels.plays = int(plays);
        at = kFramesHeader;
        for (quint32 n = 0; n < count; ++n, at += 4) {
            const quint32 delay = take(bytes, at);
            if (delay < quint32(kQuickestFrameMs) || delay > quint32(kLongestFrameMs))
                return std::nullopt;
            pixels.delays.push_back(int(delay));
        }
    }
    // The length must match to the byte: a 10 by 5 still takes 20 + 200 = 220 bytes, two such
    // frames 28 + 8 + 400 = 436.
    if (bytes.size() != at + qint64(pixels.frames()) * width * height * 4)
        return std::nullopt;
    bytes.remove(0, at);
    pixels.words = std::move(bytes);
    return pixels;
}

// A delay below the minimum becomes kQuickFrameShownMs, while one that is too long is cut to the
// maximum decode accepts.
int shownDelay(int writtenMs)
{
    return writtenMs < kQuickestFrameMs ? kQuickFrameShownMs : std::min(writtenMs, kLongestFrameMs);
}

qint64 mostBytes(QSize box)
{
    // kMostFramePixels limits only an animation's frames together, so the outer max leaves room
    // for a larger still. Reason and delays are both counted though no reply has both: this is an
    // upper bound.
    const qint64 frame = qint64(box.width()) * box.height();
    return kFramesHeader + kLargestDetail + qint64(kMostFrames) * 4 +
           std::max(frame, std::min(frame * kMostFrames, kMostFramePixels)) * 4;
}

} // namespace picture_wire
