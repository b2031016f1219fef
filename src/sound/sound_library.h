#pragma once

#include "sound/sound_clip.h"

#include <QString>

#include <map>

// The sounds by name, as sound_lookup finds them and wav_file reads them, and the built-in
// tone for a name that has no file. Each name is looked up and its file read once, at its
// first use; the samples stay in memory, and the file is not read again.
class SoundLibrary {
  public:
    struct Entry {
        QString path; // empty: the tone
        SoundClip clip;
    };

    SoundLibrary();

    const Entry& entry(const QString& name);
    const SoundClip& tone() const { return tone_; }

    // The file that plays for `name`, or the empty text for the built-in tone (no file, or
    // one that is no WAV that can be played).
    QString resolve(const QString& name) { return entry(name).path; }

  private:
    std::map<QString, Entry> entries_;
    SoundClip tone_;
};
