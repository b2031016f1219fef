#pragma once

#include <QString>

// The disk as the fault shim (faults/disk_faults.cpp, preloaded) makes it for the files whose
// path holds `path`, while this lives: each of the calls named (write, fsync, fdatasync, link,
// open) waits `delayMs`, and those after the first `after` fail with `error` ("ENOSPC", "EIO") if
// given.
class DiskFault {
  public:
    DiskFault(const QString& path, const char* calls, int delayMs, int after = 0,
              const char* error = nullptr);
    ~DiskFault();
    DiskFault(const DiskFault&) = delete;
    DiskFault& operator=(const DiskFault&) = delete;
};

// Whether the shim is preloaded and makes a write fail: without it, a test of a failing disk
// would pass or fail for no reason.
bool diskFaultsWork();
