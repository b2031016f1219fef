#include "files/state_folder.h"

#include <QDir>

namespace files {

QString stateFolder()
{
    // A relative XDG_STATE_HOME is to be ignored, as the base directory rules say.
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (state.isEmpty() || QDir::isRelativePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return state + QStringLiteral("/triviada");
}

} // namespace files
