#pragma once

#include "sound.h"

// The sound service on Qt Multimedia (PulseAudio or PipeWire on Linux).
class QtSound : public SoundService {
  public:
    QtSound();
    ~QtSound() override;
    void play(const QString& name) override;
};
