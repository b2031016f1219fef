#include "editor/russian_plural.h"

#include <cstdlib>

namespace editor {

QString russianPlural(qint64 count, const char* one, const char* few, const char* many)
{
    const qint64 n = std::llabs(count);
    const qint64 lastTwo = n % 100;
    const qint64 last = n % 10;
    if (lastTwo >= 11 && lastTwo <= 14)
        return QString::fromUtf8(many);
    if (last == 1)
        return QString::fromUtf8(one);
    if (last >= 2 && last <= 4)
        return QString::fromUtf8(few);
    return QString::fromUtf8(many);
}

QString countOf(qint64 count, const char* one, const char* few, const char* many)
{
    return QStringLiteral("%1 %2").arg(count).arg(russianPlural(count, one, few, many));
}

} // namespace editor
