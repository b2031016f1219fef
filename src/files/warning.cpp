#include "files/warning.h"

#include <cstdio>

namespace files {

void warn(const QString& message)
{
    // One call for the whole line, so that lines of two threads never interleave.
    const QByteArray line = QStringLiteral("ТРИВИАДА: %1\n").arg(message).toUtf8();
    std::fwrite(line.constData(), 1, std::size_t(line.size()), stderr);
    std::fflush(stderr);
}

} // namespace files
