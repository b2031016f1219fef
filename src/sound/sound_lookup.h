#pragma once

#include <QString>
#include <QStringList>

// Where the board finds its sounds. A sound named "tik" is the file "tik.wav" in the first
// of these folders that has one:
//   1. the working directory, where the question file "tur" lies, so a host can put his own
//      sounds beside his questions;
//   2. the program's installed data folder, <prefix>/share/triviada/sounds;
//   3. triviada/sounds in each XDG data folder ($XDG_DATA_HOME, then $XDG_DATA_DIRS).
// A name found in none of them is played as the built-in tone.
namespace sound_lookup {

// The folders above, in the order they are searched: "." for the working directory, absolute
// paths for the others.
QStringList soundFolders();

// The path of "<name>.wav" in the first folder that holds such a readable file, the folder
// as given joined with the file name ("./tik.wav" for "."), or the empty text when none
// does (or the name is not a plain file name).
QString findSoundFile(const QString& name, const QStringList& folders);

} // namespace sound_lookup
