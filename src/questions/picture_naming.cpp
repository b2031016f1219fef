/*
 * Cuts a decoded line into two strings by the offsets split finds.
 */
#include "questions/picture_naming.h"

#include <QStringList>

namespace picture_naming {

SplitText splitText(QStringView line, const FileTest& isFile)
{
    // The wrapper checks isFile first, because calling an empty std::function throws.
    const Split parts = split(line, [&isFile](QStringView name) { return isFile && isFile(name); });
    if (!parts.names())
        return {line.toString(), QString()};
    return {line.left(parts.textSize).toString(),
            line.mid(parts.nameBegin, parts.nameSize).toString()};
}

} // namespace picture_naming
