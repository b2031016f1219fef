#pragma once

#include "sound/sound.h"

// The board's sound, which the session can silence while it rebuilds a game: the events of
// a replay are not heard again. Otherwise every request goes on to the sound service.
class SwitchableSound : public SoundService {
  public:
    explicit SwitchableSound(SoundService& sound) : sound_(sound) {}

    // Getting a sound ready is heard nowhere: it goes on while muted too.
    void prepare(const QString& name) override { sound_.prepare(name); }
    void play(const QString& name) override
    {
        if (!muted_)
            sound_.play(name);
    }
    void setMuted(bool muted) { muted_ = muted; }

  private:
    SoundService& sound_;
    bool muted_ = false;
};
