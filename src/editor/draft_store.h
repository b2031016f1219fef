#pragma once

#include "editor/game_rows.h"
#include "questions/game_settings.h"

#include <QString>

#include <optional>

namespace editor {

// What a draft keeps: the rows, and the game's settings as the editor's fields held them. A
// draft written before the settings were kept has none: the settings file's stand.
struct Draft {
    Draft(Rows keptRows = {}, std::optional<game_settings::Settings> keptSettings = std::nullopt)
        : rows(std::move(keptRows)), settings(std::move(keptSettings))
    {
    }
    Rows rows;
    std::optional<game_settings::Settings> settings;
    bool operator==(const Draft& other) const
    {
        return rows == other.rows && settings == other.settings;
    }
    bool operator!=(const Draft& other) const { return !(*this == other); }
};

// The editor's draft of a question file: every edit not yet saved, the settings' too, kept in the
// user's state folder ($XDG_STATE_HOME/triviada/drafts, or ~/.local/state/triviada/drafts) under a
// name made from the file's full path, so that a crash or a power cut loses nothing. Written whole
// and renamed into place, so a draft is never half there. The reads and writes block on the
// disk: for a worker thread (editor_disk.h), or before the window opens.
class DraftStore {
  public:
    // The draft of the question file at `gameFile` in `folder`; by default the user's.
    explicit DraftStore(const QString& gameFile, QString folder = standardFolder());
    static QString standardFolder();

    const QString& path() const { return path_; }
    // The name the question file's files in the state folder go by (its draft, its lock):
    // made from the file's full path.
    const QString& key() const { return key_; }
    // False, with the reason in Russian, when it could not be written.
    bool write(const Draft& draft, QString* error = nullptr) const;
    // The draft for this file, if one is there and whole.
    std::optional<Draft> read() const;
    void remove() const;

  private:
    QString gameFile_;
    QString key_;
    QString path_;
};

// Makes the folder, and those above it that are missing, each for the user alone; false, with
// the system's reason, when it could not.
bool makePrivateFolders(const QString& path, QString* reason);

} // namespace editor
