/*
 * Gives a file's version by its SHA-256, from bytes in memory or read from the disk, so a file and
 * the bytes saved into it compare equal.
 */
#include "editor/disk_version.h"

#include <QCryptographicHash>
#include <QFile>

namespace editor {

DiskVersion versionOfBytes(const QByteArray& bytes)
{
    return {true, QCryptographicHash::hash(bytes, QCryptographicHash::Sha256)};
}

DiskVersion versionOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file) || file.error() != QFileDevice::NoError)
        return {};
    return {true, hash.result()};
}

} // namespace editor
