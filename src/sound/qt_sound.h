#pragma once

#include "sound/sound.h"
#include "sound/sound_clip.h"

#include <QHash>
#include <QPointer>
#include <QString>

#include <memory>

class QAudioDevice;
class QAudioSink;
class QObject;

// The sound service on Qt Multimedia (PulseAudio or PipeWire on Linux).
//
// A name plays the file "<name>.wav" that sound_lookup finds, else the built-in tone. Each
// name is looked up and its file read once, at its first use; the samples stay in memory.
//
// Every play gets an audio output of its own, fed from memory: under PulseAudio, Qt 6.4's
// QSoundEffect and QAudioSink fall silent after a few replays of the same object although
// they still report playing, while a fresh one is heard every time. QSoundEffect is not
// used at all: it closes its stream as soon as the last samples are handed to the server,
// which cuts off what is still buffered there (most of a short tick, the last 150 ms of
// anything). An output here is kept open until its sound has played out.
//
// Where there is no sound server or no output device, play() does nothing.
class QtSound : public SoundService {
  public:
    QtSound();
    ~QtSound() override;
    QtSound(const QtSound&) = delete;
    QtSound& operator=(const QtSound&) = delete;

    void play(const QString& name) override;

    // The file that plays for `name`, or the empty text for the built-in tone (no file, or
    // one that is no WAV that can be played). The folders are searched and the file read at
    // the first call for a name only; later calls give the same answer.
    QString resolve(const QString& name);

  private:
    struct Entry {
        QString path; // empty: the tone
        SoundClip clip;
    };

    const Entry& entry(const QString& name);
    const SoundClip& toneFor(const QAudioDevice& device);
    void stopCurrent();
    void release(QAudioSink* sink);

    // Parent of every audio output, so whatever is still open goes with the service.
    std::unique_ptr<QObject> owner_;
    QHash<QString, Entry> entries_;
    SoundClip tone_;
    QPointer<QAudioSink> current_;
};
