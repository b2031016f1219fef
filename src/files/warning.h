#pragma once

#include <QString>

namespace files {

// The program's one way to tell the console something: a line on standard error, after the
// program's name («ТРИВИАДА: на диске нет места»), in UTF-8, written at once, from
// any thread.
void warn(const QString& message);

} // namespace files
