#include "board/picture_program.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMutex>

namespace picture_program {
namespace {

const QString kName = QStringLiteral("triviada-picture");

QMutex chosenLock;
QString chosen;

} // namespace

QString path()
{
    {
        QMutexLocker locker(&chosenLock);
        if (!chosen.isEmpty())
            return chosen;
    }
    // Beside the program in the build folder; in the installed tree's libexec folder, wherever
    // that tree was unpacked; where the package puts it.
    const QString programs = QCoreApplication::applicationDirPath();
    for (const QString& place :
         {programs + u'/' + kName, programs + QStringLiteral("/../libexec/triviada/") + kName})
        if (QFileInfo(place).isExecutable())
            return QFileInfo(place).absoluteFilePath();
    return QStringLiteral(TRIVIADA_LIBEXEC_DIR) + u'/' + kName;
}

void use(const QString& program)
{
    QMutexLocker locker(&chosenLock);
    chosen = program;
}

} // namespace picture_program
