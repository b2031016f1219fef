#pragma once

#include <QString>

#include <optional>
#include <variant>

// One board writes a game's journal: the board that writes it holds a lock on the file
// (flock, exclusive) for as long as it runs, and the kernel lets it go when the process ends,
// however it ends. A journal that is locked is a game on another board: it is neither carried
// on nor pruned.
namespace journal {

// An open journal with its lock held, to be written on; the lock goes with the last close.
class HeldJournal {
  public:
    HeldJournal() = default;
    explicit HeldJournal(int fd) : fd_(fd) {}
    ~HeldJournal();
    HeldJournal(HeldJournal&& other) noexcept : fd_(other.release()) {}
    HeldJournal& operator=(HeldJournal&& other) noexcept;
    HeldJournal(const HeldJournal&) = delete;
    HeldJournal& operator=(const HeldJournal&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    // Hands the descriptor, and the lock with it, to the caller.
    int release();

  private:
    int fd_ = -1;
};

// Takes the lock on `fd` without waiting; false when another open file holds it.
bool lockNow(int fd);

// Opens the journal at `path` for appending and locks it. When another board holds it, or
// it cannot be opened, the reason in Russian, naming the journal and the other board's
// process where the system tells it.
std::variant<HeldJournal, QString> holdJournal(const QString& path);

// Whether a board holds the journal at `path` now.
bool isHeld(const QString& path);

// The process that holds the lock on `path`, as /proc/locks tells it.
std::optional<qint64> holderOf(const QString& path);

} // namespace journal
