/*
 * Computes the beep sample by sample: a sine scaled by an envelope, written as little-endian
 * 16-bit values.
 */
#include "sound/tone.h"

#include <QtEndian>

#include <cmath>
#include <cstdint>

namespace tone {

SoundClip make()
{
    constexpr double kPi = 3.14159265358979323846;
    // 44100 * 150 / 1000 gives 6615 frames, and the fade takes 441 of them at each end.
    const int frames = int(std::lround(double(kRate) * kMs / 1000.0));
    const int fadeFrames = int(std::lround(double(kRate) * kFadeMs / 1000.0));

    SoundClip clip;
    clip.sample = SoundClip::Sample::Int16;
    clip.rate = kRate;
    clip.channels = 1;
    clip.samples.resize(qsizetype(frames) * 2);
    char* out = clip.samples.data();
    for (int n = 0; n < frames; ++n, out += 2) {
        // A raised-cosine ramp up over the first fadeFrames and down over the last.
        const int edge = std::min(n, frames - 1 - n);
        // Edge 0 gives 0, edge 220 about 0.5, and from 441 on the full 1.0.
        const double envelope =
            edge >= fadeFrames ? 1.0 : 0.5 - 0.5 * std::cos(kPi * double(edge) / fadeFrames);
        const double value = kPeak * envelope * std::sin(2.0 * kPi * kHz * double(n) / kRate);
        qToLittleEndian(std::int16_t(std::lround(value * 32767.0)), out);
    }
    return clip;
}

} // namespace tone
