#pragma once

#include "journal/timeline.h"

#include <QString>

class Form1;
class SwitchableSound;

// Rebuilds a game on the board from its events: the board goes back to its start in the
// same window, and every event goes through the board's own handlers, in silence and heard
// by no observer of the board's events (BoardControls::onHandled()). A
// countdown that was heard to its end is run to its end at once; a countdown still running
// at the last event is left running, from its start, and is heard.
//
// Returns the empty text, or the fault when an event could not happen on this board (its
// button hidden or disabled at that point); the board then stands after the last event that
// could.
QString replay(Form1& board, SwitchableSound& sound, const Timeline::Steps& steps);
