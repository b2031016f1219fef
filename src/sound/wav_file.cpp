#include "sound/wav_file.h"

#include <QFile>
#include <QtEndian>

#include <cstring>
#include <limits>

namespace wav_file {

namespace {

constexpr quint16 kTagUnknown = 0x0000; // taken as PCM, as most readers do
constexpr quint16 kTagPcm = 0x0001;
constexpr quint16 kTagFloat = 0x0003;
constexpr quint16 kTagExtensible = 0xFFFE;
// A data chunk of this size or 0 was written by a program that streamed the file and never
// came back to fill the size in: the data runs to the end of the file.
constexpr quint32 kSizeUnknown = 0xFFFFFFFF;

struct Format {
    quint16 tag = 0;
    quint16 channels = 0;
    quint32 rate = 0;
    quint16 bits = 0;
};

quint16 u16(const char* p) { return qFromLittleEndian<quint16>(p); }
quint32 u32(const char* p) { return qFromLittleEndian<quint32>(p); }

// The "fmt " chunk's body. WAVE_FORMAT_EXTENSIBLE names the real format in the first two
// bytes of its sub-format GUID; the rest of the GUID is the same for every such format.
std::optional<Format> parseFormat(const QByteArray& body)
{
    if (body.size() < 16)
        return std::nullopt;
    const char* p = body.constData();
    Format f{u16(p), u16(p + 2), u32(p + 4), u16(p + 14)};
    if (f.tag == kTagExtensible) {
        static const char kGuidTail[] = "\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71";
        if (body.size() < 40 || std::memcmp(p + 26, kGuidTail, 14) != 0)
            return std::nullopt;
        f.tag = u16(p + 24);
    }
    return f;
}

std::optional<SoundClip::Sample> sampleOf(const Format& f)
{
    if (f.tag == kTagFloat)
        return f.bits == 32 ? std::optional(SoundClip::Sample::Float32) : std::nullopt;
    if (f.tag != kTagPcm && f.tag != kTagUnknown)
        return std::nullopt;
    switch (f.bits) {
    case 8: return SoundClip::Sample::UInt8;
    case 16: return SoundClip::Sample::Int16;
    case 24: return SoundClip::Sample::Int24;
    case 32: return SoundClip::Sample::Int32;
    default: return std::nullopt;
    }
}

std::optional<SoundClip> clipOf(const Format& f)
{
    const std::optional<SoundClip::Sample> sample = sampleOf(f);
    if (!sample || f.channels == 0 || f.rate == 0 ||
        f.rate > quint32(std::numeric_limits<int>::max()))
        return std::nullopt;
    SoundClip clip;
    clip.sample = *sample;
    clip.rate = int(f.rate);
    clip.channels = f.channels;
    return clip;
}

// The data chunk's samples, whole frames only: a chunk cut short of its declared size is
// refused, one longer than kMaxBytes is cut there.
bool readSamples(QFile& file, quint32 size, SoundClip& clip)
{
    const qint64 left = file.size() - file.pos();
    const qint64 declared = size == 0 || size == kSizeUnknown ? left : qint64(size);
    if (declared > left)
        return false;
    const qint64 frame = clip.bytesPerFrame();
    qint64 wanted = qMin<qint64>(declared, kMaxBytes);
    wanted -= wanted % frame;
    clip.samples = file.read(wanted);
    return clip.samples.size() == wanted && wanted > 0;
}

} // namespace

std::optional<SoundClip> read(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray riff = file.read(12);
    if (riff.size() < 12 || !riff.startsWith("RIFF") || riff.mid(8, 4) != "WAVE")
        return std::nullopt;

    std::optional<SoundClip> clip; // set by the format chunk, which comes before the data
    for (;;) {
        const QByteArray header = file.read(8);
        if (header.size() < 8)
            return std::nullopt;
        const quint32 size = u32(header.constData() + 4);
        const qint64 body = file.pos();
        if (header.startsWith("data"))
            return clip && readSamples(file, size, *clip) ? clip : std::nullopt;
        if (header.startsWith("fmt ")) {
            const std::optional<Format> format = parseFormat(file.read(qMin<quint32>(size, 64)));
            clip = format ? clipOf(*format) : std::nullopt;
            if (!clip)
                return std::nullopt;
        }
        // Every chunk starts on an even offset: an odd-sized one is followed by a pad byte.
        if (!file.seek(body + qint64(size) + (size & 1)))
            return std::nullopt;
    }
}

} // namespace wav_file
