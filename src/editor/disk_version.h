#pragma once

#include <QByteArray>
#include <QMetaType>
#include <QString>

namespace editor {

// A question file as it is on the disk, told by its bytes: the editor keeps the version it
// last read or wrote, and a file whose version is another by now was changed by someone else.
// A file touched but not changed keeps its version.
struct DiskVersion {
    bool exists = false;
    QByteArray digest; // SHA-256 of the bytes; empty when there is no file

    bool operator==(const DiskVersion& other) const
    {
        return exists == other.exists && digest == other.digest;
    }
    bool operator!=(const DiskVersion& other) const { return !(*this == other); }
};

DiskVersion versionOfBytes(const QByteArray& bytes);

// The version of the file at `path` (through links); one that cannot be read is none, as a
// missing one. Reads the disk: for a worker, or before the window opens.
DiskVersion versionOf(const QString& path);

} // namespace editor

Q_DECLARE_METATYPE(editor::DiskVersion)
