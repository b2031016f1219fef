#include "sound/pulse_player.h"

#include <pulse/operation.h>
#include <pulse/proplist.h>

#include <algorithm>

PulsePlayer::PulsePlayer(pa_mainloop_api* api, SoundLibrary& library)
    : api_(api), library_(library), watch_(api, [this] { serverAppeared(); })
{
}

PulsePlayer::~PulsePlayer() { dropConnection(); }

// ---------------------------------------------------------------- the connection

bool PulsePlayer::connected() const
{
    return context_ && pa_context_get_state(context_) == PA_CONTEXT_READY;
}

void PulsePlayer::connect()
{
    pa_proplist* properties = pa_proplist_new();
    pa_proplist_sets(properties, PA_PROP_APPLICATION_NAME, "ТРИВИАДА");
    pa_proplist_sets(properties, PA_PROP_APPLICATION_ICON_NAME, "triviada");
    context_ = pa_context_new_with_proplist(api_, nullptr, properties);
    pa_proplist_free(properties);
    if (!context_) {
        retryLater();
        return;
    }
    pa_context_set_state_callback(context_, &PulsePlayer::onContextState, this);
    // The first attempt may start a server where the user's settings say so, as any sound
    // program would; the later ones only look for one.
    const pa_context_flags_t flags = everConnected_ ? PA_CONTEXT_NOAUTOSPAWN : PA_CONTEXT_NOFLAGS;
    everConnected_ = true;
    if (pa_context_connect(context_, nullptr, flags, nullptr) < 0)
        dropConnection();
}

void PulsePlayer::dropConnection()
{
    if (!context_)
        return;
    // The voices first: their streams go with the connection, and their callbacks with them.
    playing_.reset();
    for (auto& [name, s] : sounds_)
        s.ready.reset();
    waiting_.reset();
    asking_ = false;
    // Operations still pending are cancelled with the connection: no callback of theirs runs
    // after this.
    pa_context_set_state_callback(context_, nullptr, nullptr);
    pa_context_disconnect(context_);
    pa_context_unref(context_);
    context_ = nullptr;
    retryLater();
}

void PulsePlayer::retryLater()
{
    retryAt_ = Clock::now() + retryAfter_;
    if (retryAfter_ < kLongestRetry)
        retryAfter_ = std::min<Clock::duration>(retryAfter_ * 2, kLongestRetry);
    else if (watch_.watching())
        retryAfter_ = kLongestWatchedRetry; // the watch tells when a server comes
}

// A socket made where the server's should be: tried now, and soon again should the server
// not take connections yet.
void PulsePlayer::serverAppeared()
{
    retryAfter_ = kRetry;
    if (!context_)
        retryAt_ = Clock::now();
}

void PulsePlayer::onContextState(pa_context* context, void* self)
{
    auto* player = static_cast<PulsePlayer*>(self);
    switch (pa_context_get_state(context)) {
    case PA_CONTEXT_READY:
        player->retryAfter_ = kRetry;
        for (auto& [name, s] : player->sounds_)
            player->makeReady(s);
        break;
    case PA_CONTEXT_FAILED:
    case PA_CONTEXT_TERMINATED: player->dropConnection(); break;
    default: break;
    }
}

std::optional<PulsePlayer::Clock::duration> PulsePlayer::service(Clock::time_point now)
{
    if (!context_ && now >= retryAt_)
        connect();
    if (!context_)
        return retryAt_ - now;
    clearEnded();
    playWaiting();
    return std::nullopt;
}

// ---------------------------------------------------------------- the voices

PulsePlayer::Sound& PulsePlayer::sound(const QString& name)
{
    auto it = sounds_.find(name);
    if (it == sounds_.end())
        it = sounds_.emplace(name, Sound{name, &library_.entry(name).clip, false, nullptr}).first;
    return it->second;
}

void PulsePlayer::prepare(const QString& name)
{
    Sound& s = sound(name);
    if (connected() && !s.ready)
        makeReady(s);
}

void PulsePlayer::makeReady(Sound& s)
{
    if (!connected())
        return;
    const SoundClip& clip = s.toneInstead ? library_.tone() : *s.clip;
    s.ready = std::make_unique<PulseVoice>(context_, s.name.toUtf8(), clip);
    // A file the server will not take is played as the tone, as a missing one would be.
    if (s.ready->refused() && !s.toneInstead) {
        s.toneInstead = true;
        makeReady(s);
    }
}

// A voice that has ended is let go here, outside its own callbacks. One that ended before it
// ever played is made again: as the tone if the server refused the sound.
void PulsePlayer::clearEnded()
{
    if (playing_ && playing_->state() == PulseVoice::State::Ended)
        playing_.reset();
    for (auto& [name, s] : sounds_) {
        if (!s.ready || s.ready->state() != PulseVoice::State::Ended)
            continue;
        const bool refused = s.ready->refused();
        s.ready.reset();
        if (refused && s.toneInstead)
            continue; // not even the tone: this sound stays silent
        s.toneInstead = s.toneInstead || refused;
        makeReady(s);
    }
}

// ---------------------------------------------------------------- playing

void PulsePlayer::play(const QString& name, Clock::time_point due)
{
    if (!connected())
        return; // no server to play it: the sound is dropped
    Sound& s = sound(name);
    if (!s.ready)
        makeReady(s);
    waiting_ = Request{name, due};
    if (!asking_)
        askServer();
}

void PulsePlayer::askServer()
{
    pa_operation* operation = pa_context_stat(context_, &PulsePlayer::onAnswer, this);
    asking_ = operation != nullptr;
    if (operation)
        pa_operation_unref(operation);
}

void PulsePlayer::onAnswer(pa_context*, const pa_stat_info*, void* self)
{
    // Answered, or given up on by libpulse's own time-out: either way the server can be
    // asked again, and whatever waits is started now or dropped as too late.
    auto* player = static_cast<PulsePlayer*>(self);
    player->asking_ = false;
    player->playWaiting();
}

void PulsePlayer::playWaiting()
{
    if (!waiting_ || asking_ || !connected())
        return;
    if (Clock::now() - waiting_->due > kLateness) {
        waiting_.reset();
        return;
    }
    Sound& s = sound(waiting_->name);
    if (!s.ready)
        makeReady(s);
    if (!s.ready || s.ready->state() == PulseVoice::State::Ended) {
        waiting_.reset(); // nothing that can be played
        return;
    }
    if (s.ready->state() != PulseVoice::State::Ready)
        return; // started once it is ready, if that is soon enough
    waiting_.reset();
    playing_ = std::move(s.ready); // the voice that played before goes, and its sound stops
    playing_->start();
    makeReady(s);
}
