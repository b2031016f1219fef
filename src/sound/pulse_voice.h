#pragma once

#include "sound/sound_clip.h"

#include <QByteArray>

#include <pulse/context.h>
#include <pulse/stream.h>

// One play of one sound: a playback stream of its own on the server, made before the sound
// is due. It connects paused ("corked"), and the server's buffer is filled with the
// beginning of the sound while it waits; start() lets it go, so the sound starts at once,
// and the rest is written as the server asks for it. Destroying the voice stops its sound
// there and then. Every callback of libpulse's for its stream lands here; its owner reads
// state() after each turn of the loop.
class PulseVoice {
  public:
    enum class State {
        Connecting, // not ready yet
        Ready,      // waits, the beginning of the sound with the server
        Playing,
        Ended, // played out, or the stream failed: the voice is done
    };

    PulseVoice(pa_context* context, const QByteArray& name, const SoundClip& clip);
    ~PulseVoice();
    PulseVoice(const PulseVoice&) = delete;
    PulseVoice& operator=(const PulseVoice&) = delete;

    State state() const { return state_; }
    // False when the server would not take the sound at all: its format, or no stream.
    bool refused() const { return refused_; }
    void start();

  private:
    void write(size_t bytes);
    void drainOnceWritten();
    static void onState(pa_stream* stream, void* self);
    static void onWrite(pa_stream* stream, size_t bytes, void* self);
    static void onDrained(pa_stream* stream, int success, void* self);

    const SoundClip& clip_;
    pa_stream* stream_ = nullptr;
    pa_operation* drain_ = nullptr;
    qsizetype written_ = 0;
    State state_ = State::Connecting;
    bool refused_ = false;
};
