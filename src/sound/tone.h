#pragma once

#include "sound/sound_clip.h"

// The board's built-in sound, played for any name that has no file: a short sine beep with a
// soft start and end, so that it does not click; 16-bit mono at 44100 Hz.
namespace tone {

inline constexpr int kRate = 44100;
inline constexpr double kHz = 880.0;
inline constexpr int kMs = 150;
inline constexpr int kFadeMs = 10;
inline constexpr double kPeak = 0.5; // of full scale

SoundClip make();

} // namespace tone
