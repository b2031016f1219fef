#pragma once

class GameSession;
class QWidget;

// Ctrl+Z takes the last judgment back; Ctrl+Shift+Z and Ctrl+Y put it back. The keys work
// wherever the focus is in `window`.
void installUndoKeys(QWidget* window, GameSession& session);
