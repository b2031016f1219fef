/*
 * Runs one row of the current test again in a child process without root's rights, since root
 * passes by the file permissions such a test depends on. The program is copied to a folder that
 * the user nobody can enter, the child drops its ids before the program starts, and its text log
 * decides the result. An empty string means success; any other is the reason for failure. The
 * parent keeps its own ids throughout.
 */
#include "unprivileged.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace unprivileged {

bool runningAsRoot() { return ::geteuid() == 0; }

bool dropToNobody()
{
    // Groups go first and the user last, because a process that has given up root may no longer
    // change its groups. Setting the real, effective and saved ids together leaves no way back to
    // root.
    return ::setgroups(0, nullptr) == 0 && ::setresgid(kNobody, kNobody, kNobody) == 0 &&
           ::setresuid(kNobody, kNobody, kNobody) == 0 && ::geteuid() == kNobody;
}

bool Place::openToNobody(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    return ::chown(native.constData(), kNobody, kNobody) == 0 &&
           ::chmod(native.constData(), 0755) == 0;
}

Place::Place(const QString& program) : dir_(std::make_unique<QTemporaryDir>())
{
    // QTemporaryDir makes its folder for the owner alone, so other users need 0755 to enter it.
    if (!dir_->isValid() || ::chmod(QFile::encodeName(dir_->path()).constData(), 0755) != 0)
        return;
    program_ = dir_->filePath(QStringLiteral("program"));
    valid_ = QFile::copy(program, program_) &&
             ::chmod(QFile::encodeName(program_).constData(), 0755) == 0;
}

QString thisTestAsNobody(const char* function, const char* row)
{
    Place place(QCoreApplication::applicationFilePath());
    const QString home = place.folder() + QStringLiteral("/home");
    if (!place.isValid() || !QDir().mkdir(home) || !Place::openToNobody(home))
        return QStringLiteral("cannot make a place for nobody");
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* variable : {"HOME", "TMPDIR", "XDG_STATE_HOME"})
        environment.insert(QString::fromLatin1(variable), home);
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(home);
    process.setProcessChannelMode(QProcess::MergedChannels);
    // This runs in the child between fork and exec, so the parent is untouched. _exit ends the
    // child without running the exit handlers it inherited.
    process.setChildProcessModifier([] {
        if (!dropToNobody())
            ::_exit(125);
    });
    const QString name = QString::fromLatin1(function) + ':' + QString::fromUtf8(row);
    process.start(place.program(), {name, QStringLiteral("-o"), QStringLiteral("-,txt")});
    if (!process.waitForFinished(120000))
        return QStringLiteral("the run as nobody did not end");
    const QString output = QString::fromUtf8(process.readAll());
    // Its one row passed, and nothing was skipped: "PASS   : SomeTest::function(row)".
    const QString shown = QStringLiteral("::%1(%2)").arg(function, QString::fromUtf8(row));
    bool rowPassed = false;
    for (const QString& line : output.split('\n'))
        rowPassed =
            rowPassed || (line.startsWith(QStringLiteral("PASS   : ")) && line.endsWith(shown));
    // The exit code alone is not enough, because a skipped row also ends with 0. The totals line
    // rules that out, and the row's own PASS line shows that it ran.
    rowPassed = rowPassed && output.contains(QStringLiteral(" passed, 0 failed, 0 skipped"));
    if (process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0 && rowPassed)
        return {};
    return QStringLiteral("as nobody (status %1): %2").arg(process.exitCode()).arg(output);
}

} // namespace unprivileged
