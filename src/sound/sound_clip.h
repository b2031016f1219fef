#pragma once

#include <QByteArray>

// A sound held in memory: interleaved little-endian samples and what they are.
struct SoundClip {
    enum class Sample {
        UInt8,   // unsigned, 128 is silence
        Int16,   // signed
        Int24,   // signed, three bytes a sample
        Int32,   // signed
        Float32, // IEEE single precision, -1 to 1
    };

    Sample sample = Sample::Int16;
    int rate = 0;     // frames a second
    int channels = 0; // samples a frame
    QByteArray samples;

    int bytesPerSample() const;
    int bytesPerFrame() const { return bytesPerSample() * channels; }
};
