#include "session/undo_keys.h"

#include "board/key_shortcuts.h"
#include "hostkeys/host_keys.h"
#include "session/game_session.h"

namespace {

// The keys of the row held with Ctrl; the others (Page Up, Left) are the board's own keys,
// which the key router takes.
QList<int> chordsThat(hostkeys::Does does)
{
    QList<int> chords = hostkeys::keysThat(does);
    chords.removeIf([](int key) { return !hostkeys::isChord(key); });
    return chords;
}

} // namespace

void installUndoKeys(QWidget* window, GameSession& session)
{
    bindKeys(window, chordsThat(hostkeys::Does::Undo), [&session] { session.undo(); });
    bindKeys(window, chordsThat(hostkeys::Does::Redo), [&session] { session.redo(); });
}
