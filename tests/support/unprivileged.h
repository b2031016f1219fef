#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <memory>

// Root reads a file whatever its permission bits say. A case about a user who may not read a
// file runs, when the tests run as root, as the unprivileged user "nobody" instead: never
// skipped, never passed on root's rights.
namespace unprivileged {

inline constexpr unsigned kNobody = 65534;

bool runningAsRoot();

// Makes this process nobody for good, with no supplementary groups and no capabilities left.
// Only async-signal-safe calls: it runs in a child between fork() and exec.
bool dropToNobody();

// A folder of root's that nobody may enter, with a copy of `program` that nobody may run: the
// build folder may lie where only root can go (a clone under /root). Folders made in it are
// nobody's with openToNobody().
class Place {
  public:
    explicit Place(const QString& program);
    bool isValid() const { return valid_; }
    QString program() const { return program_; }
    QString folder() const { return dir_->path(); }
    // Gives the folder `path` to nobody.
    static bool openToNobody(const QString& path);

  private:
    std::unique_ptr<QTemporaryDir> dir_;
    QString program_;
    bool valid_ = false;
};

// Runs the data row `row` of test function `function` of this test program as nobody, and
// says whether QtTest reported that row passed: a skip or a failure there is a failure here.
// Empty when it passed; otherwise what happened, with the program's output.
QString thisTestAsNobody(const char* function, const char* row);

} // namespace unprivileged
