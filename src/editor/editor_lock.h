#pragma once

#include "files/held_file.h"

#include <QString>

namespace editor {

// One editor a question file: the editor that edits a file holds a lock (flock) on a file of
// the file's name in the user's state folder ($XDG_STATE_HOME/triviada/locks, named as the
// draft is) for as long as it has the file open, and the kernel lets it go when the process
// ends, however it ends; the lock of an editor that crashed is the next one's.
// Another editor on the same file is told who holds it, and may open it to read only.
class EditorLock {
  public:
    // The lock of the question file at `gameFile`, among the locks in `folder`: taken, held by
    // another editor, or not to be had at all.
    static EditorLock take(const QString& gameFile, const QString& folder = standardFolder());
    static QString standardFolder();

    bool held() const { return held_.isOpen(); }
    // Another editor holds it.
    bool busy() const { return busy_; }
    qint64 holder() const { return holder_; } // that editor's process; 0 when unknown
    // Why no lock could be had when none holds it, in Russian: the file is edited unguarded.
    const QString& problem() const { return problem_; }

  private:
    files::HeldFile held_;
    bool busy_ = false;
    qint64 holder_ = 0;
    QString problem_;
};

} // namespace editor
