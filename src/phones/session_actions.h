#pragma once

#include "console/host_actions.h"

class GameSession;

// The console's undo and redo, and its word on the journal, are the game session's; the
// host's phone has the same.
HostActions sessionActions(GameSession& session);
