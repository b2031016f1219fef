/*
 * Looks at the disk afresh on each call; a file that cannot be read gives a marker, so it differs
 * from an empty one.
 */
#include "file_checks.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
}

QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

int modeOf(const QString& path)
{
    struct stat st {};
    // The mask drops the file type: 0100644 becomes 0644.
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}
