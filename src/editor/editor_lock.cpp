/*
 * Takes the lock that goes with a question file and reports one of three outcomes: held, busy with
 * the holder's process number, or neither, with a text saying why.
 */
#include "editor/editor_lock.h"

#include "editor/draft_store.h"
#include "files/state_folder.h"
#include "files/system_error.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>

namespace editor {

QString EditorLock::standardFolder() { return files::stateFolder() + QStringLiteral("/locks"); }

EditorLock EditorLock::take(const QString& gameFile, const QString& folder)
{
    EditorLock lock;
    const QString path =
        QStringLiteral("%1/%2.lock").arg(folder, DraftStore(gameFile, folder).key());
    QString reason;
    if (makePrivateFolders(folder, &reason)) {
        // O_CLOEXEC keeps the descriptor from programs this process starts: one that inherited it
        // would keep an flock alive after the editor ended.
        lock.held_ = files::HeldFile(
            ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
        if (!lock.held_.isOpen())
            reason = files::systemReason(errno);
    }
    if (!lock.held_.isOpen()) {
        lock.problem_ = QStringLiteral("Не удалось создать отметку «%1» (%2): второй редактор "
                                       "этого файла не будет предупреждён.")
                            .arg(path, reason);
        return lock;
    }
    if (files::lockNow(lock.held_.fd()))
        return lock;
    // Emptied, so held() is false whenever busy() is true.
    lock.held_ = files::HeldFile();
    lock.busy_ = true;
    lock.holder_ = files::holderOf(path).value_or(0);
    return lock;
}

} // namespace editor
