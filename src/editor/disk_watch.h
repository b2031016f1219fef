#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>

namespace editor {

// Tells when the file at a path may have changed on the disk: written in place, replaced by
// a rename (as most editors and this one save), removed, or made anew. The file and its folder
// are watched, the file again after every replacement; changes close together are told once.
// It says nothing of what changed: the caller compares the file with its version.
class DiskWatch : public QObject {
    Q_OBJECT
  public:
    explicit DiskWatch(QObject* parent = nullptr);

    // Watches the file at `path` from now on, and no other.
    void watch(const QString& path);

  signals:
    void touched();

  private:
    void changed();

    QFileSystemWatcher watcher_;
    QTimer settle_;
    QString path_;
};

} // namespace editor
