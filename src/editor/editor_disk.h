#pragma once

#include "editor/atomic_save.h"
#include "editor/game_rows.h"
#include "questions/game_settings.h"

#include <QObject>
#include <QString>
#include <QThread>

#include <memory>
#include <optional>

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

    // `ticket` comes back with the outcome, to tell which save it was; `options` say what
    // on the disk may be replaced (atomic_save.h).
    void save(const QString& path, const Rows& rows, int ticket, const SaveOptions& options);
    // A draft of the rows, and of the settings where they are given.
    void keepDraft(const QString& gameFile, const Rows& rows,
                   const std::optional<game_settings::Settings>& settings = std::nullopt);
    void dropDraft(const QString& gameFile);
    void open(const QString& path);
    void import(const QString& path);
    // The version of the file at `path` as it is now, for a look after the disk told of a
    // change.
    void look(const QString& path);

  signals:
    void saved(int ticket, editor::SaveOutcome outcome);
    void draftFailed(QString error); // in Russian
    void draftKept(QString draft);   // the draft's own path
    // `version` is the file's as it was read, or before.
    void opened(QString path, editor::OpenedGame game, editor::DiskVersion version);
    void looked(QString path, editor::DiskVersion version);
    void openFailed(QString path, editor::OpenFailure failure);
    void imported(QString path, editor::Rows rows, QStringList notes);
    void importFailed(QString path, QString message);

  private:
    class Worker;
    QThread thread_;
    Worker* worker_;
};

} // namespace editor
