#pragma once

#include "questions/game_settings.h"

#include <QUndoCommand>

#include <functional>

namespace editor {

// One change of the game's settings as an undo command: a team's name, the countdown, a
// question's points or its own countdown. Typing on in the same field adds to the same
// command, as a cell's edit does.
class SettingsEdit : public QUndoCommand {
  public:
    // `show` puts the settings in the panel's fields; `field` is the field's name, which the
    // undo action shows.
    using Show = std::function<void(const game_settings::Settings&)>;
    SettingsEdit(Show show, const QString& field, game_settings::Settings before,
                 game_settings::Settings after);
    void redo() override;
    void undo() override;
    int id() const override { return 2; }
    bool mergeWith(const QUndoCommand* other) override;

  private:
    Show show_;
    QString field_;
    game_settings::Settings before_;
    game_settings::Settings after_;
};

} // namespace editor
