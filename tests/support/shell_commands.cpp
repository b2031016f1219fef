#include "shell_commands.h"

#include <QDebug>
#include <QProcess>

bool runShell(const QString& folder, const QString& commands)
{
    QProcess shell;
    shell.setWorkingDirectory(folder);
    shell.start(QStringLiteral("bash"), {QStringLiteral("-euc"), commands});
    if (!shell.waitForFinished(-1) || shell.exitCode() != 0) {
        qWarning().noquote() << commands << shell.readAllStandardError();
        return false;
    }
    return true;
}
