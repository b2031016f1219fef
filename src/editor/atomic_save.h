#pragma once

#include "editor/disk_version.h"

#include <QByteArray>
#include <QMetaType>
#include <QString>

#include <optional>

namespace editor {

// Writes `bytes` as the file at `path` so that the file is at every moment either the old
// one, whole, or the new one, whole: a new file beside it is written and flushed to the disk
// (fsync), then renamed over it, and the folder flushed. The old file, if there was one, is
// kept beside it as its backup (questions/backup_name.h, the previous backup replaced),
// unless it holds the very bytes to save: then nothing is written and the backup stays the
// version before it. A file changed on the disk since the caller's version of it, or one
// without the right to write, is refused unless the options allow it. On any failure (a full
// disk, an I/O error, no right to write) the file is left as it was, nothing half-written
// remains, and the reason comes back. Blocks on the disk: for a worker thread, never the
// window's.
struct SaveOutcome {
    bool saved = false;
    QString error;  // in Russian, naming the file and the system's reason; empty when saved
    QString reason; // what failed and the system's reason alone, in Russian
    QString backup; // the backup's path, when one was kept

    enum class Refusal {
        None,
        ChangedOnDisk,  // the file is not the version the caller expected
        WriteProtected, // no right to write it (or no write bit, for root)
    };
    Refusal refused = Refusal::None;
    bool unchanged = false; // the file held these bytes already: nothing written
    DiskVersion version;    // the file on the disk once done: the new one, or the one refused
};

// A file that is a symbolic link is written where the link points, and stays a link.
struct SaveOptions {
    bool keepBackup = true;
    // The permission bits of a file made anew (less the umask); a file replaced keeps its own.
    int newFileMode = 0666;
    // The file as the caller last read or wrote it; a file that is another by now is not
    // replaced. None: whatever is there is replaced.
    std::optional<DiskVersion> expected;
    // A file without the right to write is replaced too (the folder allowing it).
    bool replaceProtected = false;
};

SaveOutcome saveAtomically(const QString& path, const QByteArray& bytes,
                           const SaveOptions& options = SaveOptions());

} // namespace editor

Q_DECLARE_METATYPE(editor::SaveOutcome)
