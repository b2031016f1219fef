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
    // The working directory by its relative name, the way the question file is opened:
    // QDir::currentPath() would spell out a folder name whose bytes are not valid in the
    // locale's encoding with stand-in characters, and no file would be found under it.
    folders << QStringLiteral(".");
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
        const QString path = QDir(folder).filePath(fileName);
        const QFileInfo file(path);
        if (file.isFile() && file.isReadable())
            return path;
    }
    return QString();
}

} // namespace sound_lookup
