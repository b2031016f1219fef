#pragma once

#include <QString>
#include <QTemporaryDir>

// The disk as the fault shim (faults/disk_faults.cpp, preloaded) makes it for the files whose
// path holds `path`, while this lives: each of the calls named (write, fsync, fdatasync, link,
// open) waits `delayMs`, and those after the first `after` fail with `error` ("ENOSPC", "EIO",
// "EINTR") if given: all of them, or only the first `times` of them.
class DiskFault {
  public:
    DiskFault(const QString& path, const char* calls, int delayMs, int after = 0,
              const char* error = nullptr, int times = 0);
    ~DiskFault();
    DiskFault(const DiskFault&) = delete;
    DiskFault& operator=(const DiskFault&) = delete;
};

// The calls named (write, fsync, fdatasync) on the files whose path holds `path` stall, each
// until release() or the end of this: a disk stalled for as long as the test needs, however
// busy the machine.
class DiskHold {
  public:
    DiskHold(const QString& path, const char* calls);
    ~DiskHold();
    DiskHold(const DiskHold&) = delete;
    DiskHold& operator=(const DiskHold&) = delete;
    void release();

  private:
    QTemporaryDir folder_;
    QString gate_; // the calls stall while this file is there
};

// Whether the shim is preloaded and makes a write fail: without it, a test of a failing disk
// would pass or fail for no reason.
bool diskFaultsWork();
