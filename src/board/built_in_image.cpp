/*
 * Decodes an image with the caller's named format, yielding null on failure.
 */
#include "board/built_in_image.h"

#include <QImageReader>

QImage builtInImage(const char* path, const char* format)
{
    QImageReader reader(QString::fromLatin1(path), format);
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}
