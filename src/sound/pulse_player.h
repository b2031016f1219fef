#pragma once

#include "sound/pulse_voice.h"
#include "sound/server_watch.h"
#include "sound/sound_library.h"

#include <QString>

#include <pulse/context.h>
#include <pulse/introspect.h>
#include <pulse/mainloop-api.h>

#include <chrono>
#include <map>
#include <memory>
#include <optional>

// Plays sounds through a PulseAudio server (or PipeWire's, which speaks the same protocol)
// on one libpulse main loop, without ever waiting for the server: every call only sends and
// returns, and the server's answers come back as callbacks on the same loop. Nothing here is
// thread-safe; PulseSound runs it on a thread of its own.
//
// Each sound has a voice made ready on the server before it is due (PulseVoice), and a new
// one is made as soon as that one starts. A sound is started only while the server answers:
// first a cheap request, and the sound once that request has been answered. So a server that
// hangs (stopped, or stuck on a device) is never sent sounds that it would play all at once,
// late, when it wakes up:
//   - a sound that is due while there is no connection ready is dropped;
//   - a sound that has waited more than kLateness for the server is dropped;
//   - while one sound waits, a newer one takes its place.
// A sound that starts stops the one that played before it.
//
// When the connection fails (the server died, or was never there), the player connects again
// after kRetry, then after twice as long each time the server is still not there, up to
// kLongestRetry, and makes its voices anew once it is there. Where the server's socket can be
// watched (server_watch.h), the wait then becomes kLongestWatchedRetry and a server that
// starts is tried at once, so an idle board without a server does not wake; where it cannot,
// the wait stays at kLongestRetry, so a server started later is still heard within a few
// seconds.
class PulsePlayer {
  public:
    using Clock = std::chrono::steady_clock;
    static constexpr auto kLateness = std::chrono::milliseconds(100);
    static constexpr auto kRetry = std::chrono::milliseconds(500);
    static constexpr auto kLongestRetry = std::chrono::milliseconds(4000);
    static constexpr auto kLongestWatchedRetry = std::chrono::milliseconds(60000);

    PulsePlayer(pa_mainloop_api* api, SoundLibrary& library);
    // Drops the connection at once, whatever the server still owes: the server stops this
    // player's sounds as it sees the connection go.
    ~PulsePlayer();
    PulsePlayer(const PulsePlayer&) = delete;
    PulsePlayer& operator=(const PulsePlayer&) = delete;

    // Looks `name` up and has a voice for it made whenever a connection is ready.
    void prepare(const QString& name);
    // Plays `name`, asked for at `due`, unless it comes too late (see above).
    void play(const QString& name, Clock::time_point due);

    // To be called after every turn of the loop: connects when it is time to, clears away
    // the voices that are done, starts what waits. Gives the longest the loop may wait
    // before the next call, or nothing for "until an event".
    std::optional<Clock::duration> service(Clock::time_point now);

  private:
    struct Sound {
        QString name;
        const SoundClip* clip = nullptr;
        bool toneInstead = false; // the server refused the file's samples
        std::unique_ptr<PulseVoice> ready;
    };
    struct Request {
        QString name;
        Clock::time_point due;
    };

    bool connected() const;
    void connect();
    void dropConnection();
    // The next attempt after one that found no server.
    void retryLater();
    void serverAppeared();
    static void onContextState(pa_context* context, void* self);

    Sound& sound(const QString& name);
    void makeReady(Sound& s);
    void clearEnded();

    void askServer();
    static void onAnswer(pa_context* context, const pa_stat_info* info, void* self);
    void playWaiting();

    pa_mainloop_api* api_;
    SoundLibrary& library_;
    pa_context* context_ = nullptr;
    bool everConnected_ = false;
    Clock::time_point retryAt_{};
    Clock::duration retryAfter_ = kRetry;
    ServerWatch watch_;
    std::map<QString, Sound> sounds_;
    std::unique_ptr<PulseVoice> playing_;
    std::optional<Request> waiting_;
    bool asking_ = false; // a request is out whose answer has not come
};
