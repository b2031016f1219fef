/*
 * Steers the preloaded shim through environment variables of this process: the constructors set
 * them and the destructors clear the whole set. Both classes share these variables, so only one
 * object of either should live at a time.
 */
#include "disk_fault.h"

#include <QFile>
#include <QTemporaryDir>

namespace {
const char* const kNames[] = {"TRIVIADA_FAULT_PATH",     "TRIVIADA_FAULT_CALLS",
                              "TRIVIADA_FAULT_DELAY_MS", "TRIVIADA_FAULT_AFTER",
                              "TRIVIADA_FAULT_ERRNO",    "TRIVIADA_FAULT_TIMES",
                              "TRIVIADA_FAULT_HOLD"};
} // namespace

DiskFault::DiskFault(const QString& path, const char* calls, int delayMs, int after,
                     const char* error, int times)
{
    qputenv("TRIVIADA_FAULT_TIMES", QByteArray::number(times));
    qputenv("TRIVIADA_FAULT_CALLS", calls);
    qputenv("TRIVIADA_FAULT_DELAY_MS", QByteArray::number(delayMs));
    qputenv("TRIVIADA_FAULT_AFTER", QByteArray::number(after));
    if (error)
        qputenv("TRIVIADA_FAULT_ERRNO", error);
    qputenv("TRIVIADA_FAULT_PATH", QFile::encodeName(path));
}

DiskFault::~DiskFault()
{
    for (const char* name : kNames)
        qunsetenv(name);
}

DiskHold::DiskHold(const QString& path, const char* calls)
    : gate_(folder_.filePath(QStringLiteral("hold")))
{
    // The gate file is made before the variables name it, since calls stall only while it exists.
    QFile gate(gate_);
    if (!gate.open(QIODevice::WriteOnly))
        qFatal("cannot make %s", qPrintable(gate_));
    qputenv("TRIVIADA_FAULT_HOLD", QFile::encodeName(gate_));
    qputenv("TRIVIADA_FAULT_CALLS", calls);
    qputenv("TRIVIADA_FAULT_PATH", QFile::encodeName(path));
}

DiskHold::~DiskHold()
{
    // Opens the gate first, so that stalled calls can go on; folder_ would remove the file only
    // after this body.
    release();
    for (const char* name : kNames)
        qunsetenv(name);
}

void DiskHold::release() { QFile::remove(gate_); }

bool diskFaultsWork()
{
    if (!qEnvironmentVariable("LD_PRELOAD").contains(QStringLiteral("disk_faults")))
        return false;
    QTemporaryDir dir;
    const DiskFault fault(dir.path(), "write", 0, 0, "ENOSPC");
    // Unbuffered, so that write() reaches the disk at once and returns its failure; a buffered
    // write would report success here.
    QFile file(dir.filePath(QStringLiteral("probe")));
    return file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && file.write("x") == -1;
}
