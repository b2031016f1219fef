#pragma once

#include "sound/sound.h"

#include <QString>

#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

struct pa_mainloop;

// The sound service on PulseAudio's protocol, which PipeWire serves as well.
//
// A name plays the file "<name>.wav" that sound_lookup finds, else the built-in tone
// (SoundLibrary). Everything that touches a file or the sound server happens on a thread of
// the service's own, in PulsePlayer: prepare() and play() only leave a note for that thread
// and return, whatever state the server is in. The notes carry the time they were made, so
// that a sound that could not start in time is dropped rather than played late.
//
// Where there is no sound server, or it hangs, nothing is heard; when a server comes (back),
// the sounds are heard again. The destructor returns at once: the thread drops its
// connection without waiting for any answer, and the server stops the sound that played.
class PulseSound : public SoundService {
  public:
    enum class Start { Now, Later };
    // Later: the notes left are kept until start(), and nothing touches the sound server or
    // a file before it, so that a program can put its window up first.
    explicit PulseSound(Start when = Start::Now);
    ~PulseSound() override;
    void start();
    PulseSound(const PulseSound&) = delete;
    PulseSound& operator=(const PulseSound&) = delete;

    void prepare(const QString& name) override;
    void play(const QString& name) override;

  private:
    using Clock = std::chrono::steady_clock;
    struct Note {
        bool play = false; // else prepare
        QString name;
        Clock::time_point at;
    };

    void leave(Note note);
    void run();
    // The notes left since the last call; false once the service is ending.
    bool take(std::vector<Note>& notes);

    pa_mainloop* loop_ = nullptr; // from start() on
    std::mutex mutex_;            // guards the two below, held for a swap or a push only
    std::vector<Note> notes_;
    bool ending_ = false;
    std::thread thread_;
};
