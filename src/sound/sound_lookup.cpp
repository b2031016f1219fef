#include "sound/sound_lookup.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace sound_lookup {

namespace {
// The names the game asks for are words like "tik"; anything that could reach outside the
// folders (a separator, "..", a leading dot) is never looked up.
bool isPlainName(const QString& name)
{
    return !name.isEmpty() && !name.startsWith(QLatin1Char('.')) &&
           !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
           !name.contains(QChar(0));
}
} // namespace

QStringList soundFolders()
{
    QStringList folders;
    folders << QDir::currentPath();
#ifdef TRIVIADA_DATA_DIR
    folders << QStringLiteral(TRIVIADA_DATA_DIR "/sounds");
#endif
    const QStringList dataDirs =
        QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    for (const QString& dir : dataDirs)
        folders << QDir(dir).filePath(QStringLiteral("triviada/sounds"));
    return folders;
}

QString findSoundFile(const QString& name, const QStringList& folders)
{
    if (!isPlainName(name))
        return QString();
    const QString fileName = name + QStringLiteral(".wav");
    for (const QString& folder : folders) {
        const QFileInfo file(QDir(folder).filePath(fileName));
        if (file.isFile() && file.isReadable())
            return file.absoluteFilePath();
    }
    return QString();
}

} // namespace sound_lookup
