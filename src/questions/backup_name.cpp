#include "questions/backup_name.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace question_files {

namespace {

const QString kSuffix = QStringLiteral(".bak");

// Eight hexadecimal digits that tell the whole name from another.
QString markOf(const QString& fileName)
{
    const QByteArray digest =
        QCryptographicHash::hash(QFile::encodeName(fileName), QCryptographicHash::Sha256);
    return QStringLiteral("~") + QString::fromLatin1(digest.left(4).toHex());
}

qsizetype bytesOf(const QString& name) { return QFile::encodeName(name).size(); }

} // namespace

QString backupNameFor(const QString& fileName)
{
    if (bytesOf(fileName + kSuffix) <= kLongestName)
        return fileName + kSuffix;
    const QString mark = markOf(fileName) + kSuffix;
    QString kept = fileName;
    // Letters, never half of one: a surrogate pair goes whole.
    while (!kept.isEmpty() && bytesOf(kept + mark) > kLongestName)
        kept.chop(kept.size() >= 2 && kept.back().isLowSurrogate() ? 2 : 1);
    return kept + mark;
}

QString backupPathFor(const QString& path)
{
    const QFileInfo info(path);
    return info.dir().filePath(backupNameFor(info.fileName()));
}

} // namespace question_files
