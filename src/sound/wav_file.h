#pragma once

#include "sound/sound_clip.h"

#include <QString>

#include <optional>

// Reading a WAV file into memory.
namespace wav_file {

// The longest stretch of a file the board keeps, and the most a sound server's sample cache
// takes for one sound: about a minute and a half of CD-quality stereo. A countdown sound is
// seconds long; a bigger file plays only its beginning.
inline constexpr qsizetype kMaxBytes = 16 * 1024 * 1024;

// Reads a RIFF WAV file: integer PCM of 8, 16, 24 or 32 bits, or 32-bit floating point, in
// the plain format chunk or in WAVE_FORMAT_EXTENSIBLE; any rate and channel count. Chunks
// other than "fmt " and "data" are skipped. Nothing for a file that cannot be opened, is no
// such WAV, holds less data than its data chunk declares, or has no whole frame.
std::optional<SoundClip> read(const QString& path);

} // namespace wav_file
