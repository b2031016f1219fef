#pragma once

#include <QString>

// Plays a named sound without waiting for it. A new request stops the sound still playing
// and plays the new one. Nothing is reported back: a sound that cannot be played is silence
// or a stand-in, and the game goes on as if it had played.
class SoundService {
  public:
    virtual ~SoundService() = default;

    // Says that `name` will be played, so that the service can have it ready beforehand and
    // start it at once when it is asked for. Nothing is heard.
    virtual void prepare(const QString& name) { static_cast<void>(name); }

    virtual void play(const QString& name) = 0;
};
