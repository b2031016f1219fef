#pragma once

#include <QString>

class BoardControls;

// The line of what the host can do now, in Russian, told by which of the board's controls
// can be used: the board has no phase of its own beyond that.
QString nextStep(const BoardControls& controls);
