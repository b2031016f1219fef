#pragma once

#include <QString>

namespace files {

// The program's folder in the user's state, as the XDG base directories give it:
// $XDG_STATE_HOME/triviada, or ~/.local/state/triviada when XDG_STATE_HOME is not set or is
// not an absolute path. Its journals, drafts and locks live there.
QString stateFolder();

} // namespace files
