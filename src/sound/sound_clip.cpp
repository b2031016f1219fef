#include "sound/sound_clip.h"

#include <QFile>
#include <QWaveDecoder>
#include <QtGlobal>

#include <cmath>
#include <cstdint>
#include <cstring>

namespace sound_clip {

namespace {
constexpr double kPi = 3.14159265358979323846;

// Writes one sample in [-1, 1] at `out` in the format's sample type.
void putSample(char* out, QAudioFormat::SampleFormat type, double value)
{
    switch (type) {
    case QAudioFormat::UInt8: {
        const auto v = std::uint8_t(std::lround(128.0 + value * 127.0));
        std::memcpy(out, &v, sizeof v);
        break;
    }
    case QAudioFormat::Int16: {
        const auto v = std::int16_t(std::lround(value * 32767.0));
        std::memcpy(out, &v, sizeof v);
        break;
    }
    case QAudioFormat::Int32: {
        const auto v = std::int32_t(std::llround(value * 2147483647.0));
        std::memcpy(out, &v, sizeof v);
        break;
    }
    case QAudioFormat::Float: {
        const auto v = float(value);
        std::memcpy(out, &v, sizeof v);
        break;
    }
    default: break;
    }
}
} // namespace

std::optional<SoundClip> readWav(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // On a file, whose bytes are all there, the decoder reads the header within open().
    QWaveDecoder decoder(&file);
    if (!decoder.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QAudioFormat format = decoder.audioFormat();
    if (!format.isValid() || format.sampleFormat() == QAudioFormat::Unknown)
        return std::nullopt;

    const qsizetype frameBytes = format.bytesPerFrame();
    qsizetype wanted = qsizetype(qMin<qint64>(decoder.size(), kMaxBytes));
    QByteArray samples = decoder.read(wanted);
    // Whole frames only: a file cut short, or one with a pad byte, ends on a frame.
    samples.truncate(samples.size() - samples.size() % frameBytes);
    if (samples.isEmpty())
        return std::nullopt;
    return SoundClip{format, samples};
}

QAudioFormat toneFormat()
{
    QAudioFormat format;
    format.setSampleRate(44100);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    return format;
}

SoundClip makeTone(const QAudioFormat& format)
{
    if (!format.isValid() || format.sampleFormat() == QAudioFormat::Unknown)
        return SoundClip{format, QByteArray()};
    const int rate = format.sampleRate();
    const int channels = format.channelCount();
    const int sampleBytes = format.bytesPerSample();
    const int frames = int(std::lround(double(rate) * kToneMs / 1000.0));
    const int fadeFrames = qMax(1, int(std::lround(double(rate) * kToneFadeMs / 1000.0)));

    QByteArray data(qsizetype(frames) * channels * sampleBytes, Qt::Uninitialized);
    char* out = data.data();
    for (int n = 0; n < frames; ++n) {
        // A raised-cosine ramp up over the first fadeFrames and down over the last.
        const int edge = qMin(n, frames - 1 - n);
        const double envelope =
            edge >= fadeFrames ? 1.0 : 0.5 - 0.5 * std::cos(kPi * double(edge) / fadeFrames);
        const double value =
            kTonePeak * envelope * std::sin(2.0 * kPi * kToneHz * double(n) / double(rate));
        for (int c = 0; c < channels; ++c, out += sampleBytes)
            putSample(out, format.sampleFormat(), value);
    }
    return SoundClip{format, data};
}

} // namespace sound_clip
