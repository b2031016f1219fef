#include "sound/pulse_voice.h"

#include <pulse/channelmap.h>
#include <pulse/error.h>
#include <pulse/operation.h>
#include <pulse/proplist.h>

#include <algorithm>

namespace {

// What the server keeps buffered ahead of what it plays: enough that it never runs dry
// while it plays, little enough that a stopped sound stops soon.
constexpr pa_usec_t kBufferUsec = 50 * 1000;

pa_sample_format_t formatOf(SoundClip::Sample sample)
{
    switch (sample) {
    case SoundClip::Sample::UInt8: return PA_SAMPLE_U8;
    case SoundClip::Sample::Int16: return PA_SAMPLE_S16LE;
    case SoundClip::Sample::Int24: return PA_SAMPLE_S24LE;
    case SoundClip::Sample::Int32: return PA_SAMPLE_S32LE;
    case SoundClip::Sample::Float32: return PA_SAMPLE_FLOAT32LE;
    }
    return PA_SAMPLE_INVALID;
}

pa_stream* newStream(pa_context* context, const QByteArray& name, const SoundClip& clip)
{
    const pa_sample_spec samples{formatOf(clip.sample), uint32_t(clip.rate),
                                 uint8_t(clip.channels)};
    pa_channel_map map;
    if (clip.channels > int(PA_CHANNELS_MAX) || !pa_sample_spec_valid(&samples) ||
        !pa_channel_map_init_extend(&map, samples.channels, PA_CHANNEL_MAP_DEFAULT))
        return nullptr;
    pa_proplist* properties = pa_proplist_new();
    pa_proplist_sets(properties, PA_PROP_MEDIA_NAME, name.constData());
    pa_stream* stream =
        pa_stream_new_with_proplist(context, name.constData(), &samples, &map, properties);
    pa_proplist_free(properties);
    return stream;
}

} // namespace

PulseVoice::PulseVoice(pa_context* context, const QByteArray& name, const SoundClip& clip)
    : clip_(clip), stream_(newStream(context, name, clip))
{
    if (!stream_) {
        refused_ = true;
        state_ = State::Ended;
        return;
    }
    pa_stream_set_state_callback(stream_, &PulseVoice::onState, this);
    pa_stream_set_write_callback(stream_, &PulseVoice::onWrite, this);
    pa_buffer_attr buffer;
    buffer.maxlength = uint32_t(-1);
    buffer.tlength = uint32_t(pa_usec_to_bytes(kBufferUsec, pa_stream_get_sample_spec(stream_)));
    buffer.prebuf = 0; // no waiting for a fill once it is let go: it is full already
    buffer.minreq = uint32_t(-1);
    buffer.fragsize = uint32_t(-1);
    const auto flags = pa_stream_flags_t(PA_STREAM_START_CORKED | PA_STREAM_ADJUST_LATENCY);
    if (pa_stream_connect_playback(stream_, nullptr, &buffer, flags, nullptr, nullptr) < 0) {
        refused_ = true;
        state_ = State::Ended;
    }
}

PulseVoice::~PulseVoice()
{
    if (drain_) {
        pa_operation_cancel(drain_);
        pa_operation_unref(drain_);
    }
    if (stream_) {
        pa_stream_set_state_callback(stream_, nullptr, nullptr);
        pa_stream_set_write_callback(stream_, nullptr, nullptr);
        pa_stream_disconnect(stream_);
        pa_stream_unref(stream_);
    }
}

void PulseVoice::start()
{
    if (state_ != State::Ready)
        return;
    state_ = State::Playing;
    if (pa_operation* cork = pa_stream_cork(stream_, 0, nullptr, nullptr))
        pa_operation_unref(cork);
    drainOnceWritten();
}

void PulseVoice::write(size_t bytes)
{
    const qsizetype size = std::min(qsizetype(bytes), clip_.samples.size() - written_);
    if (size > 0) {
        // libpulse copies the bytes: the clip need not outlive the write.
        if (pa_stream_write(stream_, clip_.samples.constData() + written_, size_t(size), nullptr, 0,
                            PA_SEEK_RELATIVE) < 0) {
            state_ = State::Ended;
            return;
        }
        written_ += size;
    }
    if (state_ == State::Connecting)
        state_ = State::Ready;
    drainOnceWritten();
}

// Once the whole sound is with the server, and it plays: the drain ends when it has played
// out.
void PulseVoice::drainOnceWritten()
{
    if (state_ == State::Playing && !drain_ && written_ == clip_.samples.size())
        drain_ = pa_stream_drain(stream_, &PulseVoice::onDrained, this);
}

void PulseVoice::onState(pa_stream* stream, void* self)
{
    auto* voice = static_cast<PulseVoice*>(self);
    switch (pa_stream_get_state(stream)) {
    case PA_STREAM_READY: // what the server takes now, if it has not asked for it yet
        voice->write(pa_stream_writable_size(stream));
        break;
    case PA_STREAM_FAILED:
        // Failed before it was ever ready, and not for want of an answer: the server would
        // not take it.
        voice->refused_ = voice->state_ == State::Connecting &&
                          pa_context_errno(pa_stream_get_context(stream)) != PA_ERR_TIMEOUT;
        voice->state_ = State::Ended;
        break;
    case PA_STREAM_TERMINATED: voice->state_ = State::Ended; break;
    default: break;
    }
}

void PulseVoice::onWrite(pa_stream*, size_t bytes, void* self)
{
    static_cast<PulseVoice*>(self)->write(bytes);
}

void PulseVoice::onDrained(pa_stream*, int, void* self)
{
    auto* voice = static_cast<PulseVoice*>(self);
    pa_operation_unref(voice->drain_);
    voice->drain_ = nullptr;
    voice->state_ = State::Ended;
}
