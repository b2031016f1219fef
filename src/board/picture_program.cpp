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
    const QString beside = QCoreApplication::applicationDirPath() + u'/' + kName;
    if (QFileInfo(beside).isExecutable())
        return beside;
    return QStringLiteral(TRIVIADA_LIBEXEC_DIR) + u'/' + kName;
}

void use(const QString& program)
{
    QMutexLocker locker(&chosenLock);
    chosen = program;
}

} // namespace picture_program
