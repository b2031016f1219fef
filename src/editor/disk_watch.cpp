#include "editor/disk_watch.h"

#include <QFileInfo>

namespace editor {

namespace {

// A save is a few calls close together (a new file, a rename, the folder): one look after.
constexpr int kSettleMs = 200;

} // namespace

DiskWatch::DiskWatch(QObject* parent) : QObject(parent)
{
    settle_.setSingleShot(true);
    settle_.setInterval(kSettleMs);
    connect(&settle_, &QTimer::timeout, this, &DiskWatch::touched);
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, &DiskWatch::changed);
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, &DiskWatch::changed);
}

void DiskWatch::watch(const QString& path)
{
    if (const QStringList watched = watcher_.files() + watcher_.directories(); !watched.isEmpty())
        watcher_.removePaths(watched);
    path_ = path;
    watcher_.addPath(QFileInfo(path).absolutePath());
    if (QFileInfo::exists(path))
        watcher_.addPath(path);
}

// A file replaced by a rename is another file: the watch on the old one is gone with it.
void DiskWatch::changed()
{
    if (!watcher_.files().contains(path_) && QFileInfo::exists(path_))
        watcher_.addPath(path_);
    settle_.start();
}

} // namespace editor
