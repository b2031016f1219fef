#pragma once

#include <QString>

// Runs `commands` with bash -eu in `folder`, as the tests make their fixtures with the real
// programs (ImageMagick, cwebp, ...); false, with the commands and their errors as a warning,
// when any of them fails.
bool runShell(const QString& folder, const QString& commands);
