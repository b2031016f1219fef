#include "sound/pulse_sound.h"

#include "sound/pulse_library.h"
#include "sound/pulse_player.h"
#include "sound/sound_library.h"

#include <pulse/mainloop.h>

#include <algorithm>

namespace {

using Clock = std::chrono::steady_clock;

// One turn of the loop: waits for the server or for a note, at most `limit` (none: no limit),
// then runs what has come in.
void turn(pa_mainloop* loop, std::optional<Clock::duration> limit)
{
    const int timeout =
        limit ? int(std::max<long long>(
                    0, std::chrono::duration_cast<std::chrono::microseconds>(*limit).count()))
              : -1;
    if (pa_mainloop_prepare(loop, timeout) < 0)
        return;
    if (pa_mainloop_poll(loop) < 0)
        return;
    pa_mainloop_dispatch(loop);
}

} // namespace

PulseSound::PulseSound(Start when)
{
    if (when == Start::Now)
        start();
}

PulseSound::~PulseSound()
{
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        ending_ = true;
    }
    if (!loop_)
        return;
    pa_mainloop_wakeup(loop_);
    thread_.join();
    pa_mainloop_free(loop_);
}

// Without libpulse nothing is heard, as without a sound server.
void PulseSound::start()
{
    if (loop_ || !pulseLibraryOpened())
        return;
    loop_ = pa_mainloop_new();
    thread_ = std::thread([this] { run(); });
}

void PulseSound::prepare(const QString& name) { leave(Note{false, name, Clock::now()}); }

void PulseSound::play(const QString& name) { leave(Note{true, name, Clock::now()}); }

void PulseSound::leave(Note note)
{
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        notes_.push_back(std::move(note));
    }
    // Safe from any thread: it writes one byte to the loop's wake-up pipe.
    if (loop_)
        pa_mainloop_wakeup(loop_);
}

bool PulseSound::take(std::vector<Note>& notes)
{
    notes.clear();
    const std::lock_guard<std::mutex> lock(mutex_);
    notes.swap(notes_);
    return !ending_;
}

void PulseSound::run()
{
    SoundLibrary library;
    PulsePlayer player(pa_mainloop_get_api(loop_), library);
    std::vector<Note> notes;
    while (take(notes)) {
        for (const Note& note : notes) {
            if (note.play)
                player.play(note.name, note.at);
            else
                player.prepare(note.name);
        }
        turn(loop_, player.service(Clock::now()));
    }
}
