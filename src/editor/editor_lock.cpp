#include "editor/editor_lock.h"

#include "editor/draft_store.h"
#include "journal/journal_folder.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>

namespace editor {

QString EditorLock::standardFolder()
{
    return JournalFolder::standard().path() + QStringLiteral("/locks");
}

EditorLock EditorLock::take(const QString& gameFile, const QString& folder)
{
    EditorLock lock;
    const QString path =
        QStringLiteral("%1/%2.lock").arg(folder, DraftStore(gameFile, folder).key());
    QString reason;
    if (makePrivateFolders(folder, &reason)) {
        lock.held_ = journal::HeldJournal(
            ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
        if (!lock.held_.isOpen())
            reason = QString::fromLocal8Bit(std::strerror(errno));
    }
    if (!lock.held_.isOpen()) {
        lock.problem_ = QStringLiteral("Не удалось создать отметку «%1» (%2): второй редактор "
                                       "этого файла не будет предупреждён.")
                            .arg(path, reason);
        return lock;
    }
    if (journal::lockNow(lock.held_.fd()))
        return lock;
    lock.held_ = journal::HeldJournal();
    lock.busy_ = true;
    lock.holder_ = journal::holderOf(path).value_or(0);
    return lock;
}

} // namespace editor
