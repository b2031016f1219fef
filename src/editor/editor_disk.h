#pragma once

#include "editor/atomic_save.h"
#include "editor/game_rows.h"

#include <QObject>
#include <QString>
#include <QThread>

#include <memory>

namespace editor {

class DraftStore;

// The editor's disk, on a thread of its own: the window hands it a copy of the rows and goes
// on; saving, keeping the draft and opening a file happen here, and the outcome comes back as
// a signal, on the window's thread. A draft asked for while one is being written is written
// once that one is done, with the newest rows only.
class EditorDisk : public QObject {
    Q_OBJECT
  public:
    explicit EditorDisk(QObject* parent = nullptr);
    ~EditorDisk() override;

    // `ticket` comes back with the outcome, to tell which save it was.
    void save(const QString& path, const Rows& rows, int ticket);
    void keepDraft(const QString& gameFile, const Rows& rows);
    void dropDraft(const QString& gameFile);
    void open(const QString& path);
    void import(const QString& path);

  signals:
    void saved(int ticket, editor::SaveOutcome outcome);
    void draftFailed(QString error); // in Russian
    void opened(QString path, editor::OpenedGame game);
    void openFailed(QString path, editor::OpenFailure failure);
    void imported(QString path, editor::Rows rows, QStringList notes);
    void importFailed(QString path, QString message);

  private:
    class Worker;
    QThread thread_;
    Worker* worker_;
};

} // namespace editor
