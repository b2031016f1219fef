#include "sound/qt_sound.h"

#include "sound/sound_lookup.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QBuffer>
#include <QMediaDevices>
#include <QObject>
#include <QTimer>

namespace {
// How long after the last samples went to the server the output stays open: what the
// server still holds (at most the output's buffer) plus a margin for its own latency.
int drainMs(const QAudioSink& sink)
{
    constexpr int kMarginMs = 250;
    return int(sink.format().durationForBytes(int(sink.bufferSize())) / 1000) + kMarginMs;
}
} // namespace

QtSound::QtSound()
    : owner_(std::make_unique<QObject>()), tone_(sound_clip::makeTone(sound_clip::toneFormat()))
{
    // Qt connects to the sound server at the first question about devices. Asked now, at
    // start-up, so that the first tick does not wait for it.
    QMediaDevices::defaultAudioOutput();
}

QtSound::~QtSound()
{
    stopCurrent();
    owner_.reset(); // the outputs still open, before the clips they read from
}

QString QtSound::resolve(const QString& name) { return entry(name).path; }

const QtSound::Entry& QtSound::entry(const QString& name)
{
    auto it = entries_.constFind(name);
    if (it != entries_.constEnd())
        return it.value();
    Entry found;
    const QString path = sound_lookup::findSoundFile(name, sound_lookup::soundFolders());
    if (!path.isEmpty()) {
        if (std::optional<SoundClip> clip = sound_clip::readWav(path)) {
            found.path = path;
            found.clip = std::move(*clip);
        }
    }
    return entries_.insert(name, std::move(found)).value();
}

const SoundClip& QtSound::toneFor(const QAudioDevice& device)
{
    if (!device.isFormatSupported(tone_.format))
        tone_ = sound_clip::makeTone(device.preferredFormat());
    return tone_;
}

void QtSound::play(const QString& name)
{
    stopCurrent();
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull())
        return;

    const Entry& found = entry(name);
    const SoundClip* clip = &found.clip;
    if (found.path.isEmpty() || !device.isFormatSupported(clip->format))
        clip = &toneFor(device);
    if (clip->samples.isEmpty())
        return;

    auto* sink = new QAudioSink(device, clip->format, owner_.get());
    auto* buffer = new QBuffer(sink); // goes with the sink, after the sink has closed
    buffer->setData(clip->samples);   // shares the clip's bytes, no copy
    buffer->open(QIODevice::ReadOnly);
    current_ = sink;

    // Every sample is with the server once the output goes idle; it closes when the server
    // has played them, and not before.
    auto* drain = new QTimer(sink);
    drain->setSingleShot(true);
    QObject::connect(drain, &QTimer::timeout, sink, [this, sink] { release(sink); });
    QObject::connect(sink, &QAudioSink::stateChanged, sink,
                     [this, sink, drain](QAudio::State state) {
                         if (state == QAudio::IdleState && !drain->isActive())
                             drain->start(drainMs(*sink));
                         else if (state == QAudio::StoppedState && sink->error() != QAudio::NoError)
                             release(sink); // could not open, or the server went away
                     });
    sink->start(buffer);
}

void QtSound::stopCurrent()
{
    if (QAudioSink* sink = current_.data())
        release(sink);
}

void QtSound::release(QAudioSink* sink)
{
    if (current_ == sink)
        current_ = nullptr;
    sink->disconnect();
    sink->stop();
    sink->deleteLater();
}
