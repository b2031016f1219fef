#pragma once

#include <QString>

#include <optional>

// A file one process holds: a lock on it (flock, exclusive) for as long as the process keeps
// it open, which the kernel lets go when the process ends, however it ends. A game's journal
// is held by the board that writes it; a question file's mark in the state folder, by the
// editor that edits it.
namespace files {

// An open file with its lock held; the lock goes with the last close.
class HeldFile {
  public:
    HeldFile() = default;
    explicit HeldFile(int fd) : fd_(fd) {}
    ~HeldFile();
    HeldFile(HeldFile&& other) noexcept : fd_(other.release()) {}
    HeldFile& operator=(HeldFile&& other) noexcept;
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    // Hands the descriptor, and the lock with it, to the caller.
    int release();

  private:
    int fd_ = -1;
};

// Takes the lock on `fd` without waiting; false when another open file holds it.
bool lockNow(int fd);

// Whether a process holds the file at `path` now.
bool isHeld(const QString& path);

// The process that holds the lock on `path`, as /proc/locks tells it.
std::optional<qint64> holderOf(const QString& path);

} // namespace files
