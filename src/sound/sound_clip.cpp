/*
 * Gives the width in bytes of one sample, from which the frame size follows.
 */
#include "sound/sound_clip.h"

int SoundClip::bytesPerSample() const
{
    switch (sample) {
    case Sample::UInt8: return 1;
    case Sample::Int16: return 2;
    case Sample::Int24: return 3;
    case Sample::Int32:
    case Sample::Float32: return 4;
    }
    return 0;
}
