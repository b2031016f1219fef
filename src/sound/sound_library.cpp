/*
 * Answers each name from a map that is filled on demand: a miss searches the folders and reads the
 * file.
 */
#include "sound/sound_library.h"

#include "sound/sound_lookup.h"
#include "sound/tone.h"
#include "sound/wav_file.h"

SoundLibrary::SoundLibrary() : tone_(tone::make()) {}

const SoundLibrary::Entry& SoundLibrary::entry(const QString& name)
{
    auto it = entries_.find(name);
    if (it != entries_.end())
        return it->second;
    // A failed search is stored too, as the tone under an empty path, so it is not repeated.
    Entry found{QString(), tone_};
    const QString path = sound_lookup::findSoundFile(name, sound_lookup::soundFolders());
    if (!path.isEmpty()) {
        if (std::optional<SoundClip> clip = wav_file::read(path))
            found = Entry{path, std::move(*clip)};
    }
    return entries_.emplace(name, std::move(found)).first->second;
}
