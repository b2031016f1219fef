/*
 * Compares the running game with the model, reading each button and label through the driver and
 * gathering the differences in one string, so one failure shows them all.
 */
#include "board_model.h"

#include "game_driver.h"

namespace board_model {

Control controlNamed(control::Name name)
{
    for (int c = 0; c < kControls; ++c)
        if (named(kButtonNames[c]) == named(name))
            return Control(c);
    return kControls;
}

QString boardMismatch(GameDriver& game, const Model& model)
{
    const Board& expected = model.board;
    QString wrong;
    for (int c = 0; c < kControls; ++c) {
        const QString name = named(kButtonNames[c]);
        if (game.shown(kButtonNames[c]) != expected.shown[c])
            wrong += QStringLiteral(" shown: %1;").arg(name);
        if (game.enabled(kButtonNames[c]) != expected.enabled[c])
            wrong += QStringLiteral(" enabled: %1;").arg(name);
    }
    // A label the model has not written yet has no entry in its map: value() gives an empty
    // string, so the game's label must be empty too.
    for (control::Name label : kLabels)
        if (game.text(label) != expected.text.value(named(label)))
            wrong += QStringLiteral(" %1: %2 vs %3;")
                         .arg(named(label), game.text(label), expected.text.value(named(label)));
    // A paused countdown has timer false in the model, so the game must report it as not running.
    if (game.timerRunning() != expected.timer)
        wrong += QStringLiteral(" timer;");
    // The whole history is compared, order included; undo removes nothing from it.
    if (game.played() != model.sounds)
        wrong += QStringLiteral(" sounds: %1 vs %2;")
                     .arg(game.played().join(' '), model.sounds.join(' '));
    if (game.session().canUndo() != !model.undoable.empty())
        wrong += QStringLiteral(" undo;");
    if (game.session().canRedo() != !model.redoable.empty())
        wrong += QStringLiteral(" redo;");
    return wrong;
}

} // namespace board_model
