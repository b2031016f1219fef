#pragma once

#include <QByteArray>
#include <QMetaType>
#include <QString>

namespace editor {

// Writes `bytes` as the file at `path` so that the file is at every moment either the old
// one, whole, or the new one, whole: a new file beside it is written and flushed to the disk
// (fsync), then renamed over it, and the folder flushed. The old file, if there was one, is
// kept beside it as "<name>.bak" (the previous backup replaced). On any failure (a full disk,
// an I/O error, no right to write) the file is left as it was, nothing half-written remains,
// and the reason comes back. Blocks on the disk: for a worker thread, never the window's.
struct SaveOutcome {
    bool saved = false;
    QString error;  // in Russian, naming the file and the system's reason; empty when saved
    QString reason; // what failed and the system's reason alone, in Russian
    QString backup; // the backup's path, when one was kept
};

// A file that is a symbolic link is written where the link points, and stays a link.
struct SaveOptions {
    bool keepBackup = true;
    // The permission bits of a file made anew (less the umask); a file replaced keeps its own.
    int newFileMode = 0666;
};

SaveOutcome saveAtomically(const QString& path, const QByteArray& bytes,
                           const SaveOptions& options = SaveOptions());

QString backupPathOf(const QString& path);

} // namespace editor

Q_DECLARE_METATYPE(editor::SaveOutcome)
