/*
 * Wraps a game session's methods as the set of callbacks that a console or a phone's room calls.
 */
#include "phones/session_actions.h"

#include "session/game_session.h"

HostActions sessionActions(GameSession& session)
{
    // Filled by position, and several entries share a signature, so swapping two could still
    // compile. Each holds the session by reference, which must outlive them.
    return {[&session] { session.undo(); },
            [&session] { session.redo(); },
            [&session] { return session.canUndo(); },
            [&session] { return session.canRedo(); },
            [&session] { return session.journalFault(); },
            [&session] { session.pauseCountdown(); },
            [&session] { session.addCountdownTime(); },
            [&session](int team, const QString& name) { session.nameTeam(team, name); }};
}
