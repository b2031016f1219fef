#pragma once

#include "journal/journal_lock.h"

#include <QString>

namespace editor {

// One editor a question file: the editor that edits a file holds a lock (flock) on a file
// beside the file's draft for as long as it has the file open, and the kernel lets it go when
// the process ends, however it ends; the lock of an editor that crashed is the next one's.
// Another editor on the same file is told who holds it, and may open it to read only.
class EditorLock {
  public:
    // The lock of the question file at `gameFile`, among the drafts in `folder` (the user's
    // by default): taken, held by another editor, or not to be had at all.
    static EditorLock take(const QString& gameFile, const QString& folder = QString());

    bool held() const { return held_.isOpen(); }
    // Another editor holds it.
    bool busy() const { return busy_; }
    qint64 holder() const { return holder_; } // that editor's process; 0 when unknown
    // Why no lock could be had when none holds it, in Russian: the file is edited unguarded.
    const QString& problem() const { return problem_; }

  private:
    journal::HeldJournal held_;
    bool busy_ = false;
    qint64 holder_ = 0;
    QString problem_;
};

} // namespace editor
