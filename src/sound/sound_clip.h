#pragma once

#include <QAudioFormat>
#include <QByteArray>
#include <QString>

#include <optional>

// A sound held in memory, ready for an audio output: raw samples and their format.
struct SoundClip {
    QAudioFormat format;
    QByteArray samples;
};

namespace sound_clip {

// The longest stretch of a file the board keeps: about three minutes of CD-quality stereo.
// A countdown sound is seconds long; a bigger file plays only its beginning.
inline constexpr qsizetype kMaxBytes = 32 * 1024 * 1024;

// Reads a WAV file whole: PCM of 8, 16 or 24 bits (the last made 16), any rate and channel
// count, as Qt's decoder takes them. Nothing for a file that cannot be opened, is no such WAV, or
// has no samples.
std::optional<SoundClip> readWav(const QString& path);

// The board's built-in sound, played for any name that has no file: a short sine beep with
// a soft start and end, so that it does not click.
inline constexpr double kToneHz = 880.0;
inline constexpr int kToneMs = 150;
inline constexpr int kToneFadeMs = 10;
inline constexpr double kTonePeak = 0.5; // of full scale

// The format the tone is made in where the output takes it: 16-bit mono at 44100 Hz.
QAudioFormat toneFormat();

// The whole tone in `format`, the same in every channel. Empty samples for a format that is
// not valid or whose sample type is unknown.
SoundClip makeTone(const QAudioFormat& format);

} // namespace sound_clip
