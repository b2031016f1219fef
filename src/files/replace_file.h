#pragma once

#include "files/system_error.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>
#include <sys/stat.h>

namespace files {

using Step = std::function<std::optional<Failure>()>;

// How a file is replaced.
struct Replacing {
    // The permission bits of a file made anew (less the umask).
    int newFileMode = 0666;
    // The file whose owner (where the user may give it) and permission bits (read, write,
    // run; never set-user or set-group) the new one takes; none: newFileMode.
    const struct stat* like = nullptr;
    // Done once the new file is whole on the disk and before it takes the old one's place;
    // its failure leaves the old file as it was.
    Step beforeRename;
};

// Writes `bytes` as the file at `path` so that it is at every moment either the old file,
// whole, or the new one, whole: a new file beside it (made with O_EXCL, hidden, named for it)
// is written, synced to the disk and renamed over it. On any failure the old file stays and
// no new one is left behind. The folder is not synced: syncFolder() makes the new entry
// durable, which a caller may want to tell apart from the file's own failure.
std::optional<Failure> writeReplacing(const QString& path, const QByteArray& bytes,
                                      const Replacing& how = Replacing());

// writeReplacing(), then the folder synced: the new file is on the disk to stay.
std::optional<Failure> replaceFile(const QString& path, const QByteArray& bytes,
                                   const Replacing& how = Replacing());

// A name for a file of passage beside `path`, hidden, that no other file is likely to have:
// the start of the file's name (so that a long one stays within a name's length) and a
// random number.
QString passingName(const QString& path);

// The folder's entries synced, as a step that can fail.
std::optional<Failure> syncFolderStep(const QString& folder);

} // namespace files
