/*
 * Inflates a gzip stream chunk by chunk into a growing buffer, and returns the text only when zlib
 * has reported the stream's end within the limit.
 */
#include "pictures/gzip_text.h"

#include <zlib.h>

namespace pictures {

std::optional<QByteArray> inflateGzip(const QByteArray& bytes, qint64 most)
{
    z_stream stream{};
    // 16 + the largest window: a gzip header and trailer around the deflated data.
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK)
        return std::nullopt;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.constData()));
    stream.avail_in = uInt(bytes.size());
    QByteArray text;
    char chunk[1 << 16];
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(chunk);
        stream.avail_out = sizeof chunk;
        // Input cut short ends the loop here: with nothing left to read, zlib reports Z_BUF_ERROR.
        status = inflate(&stream, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END)
            break;
        text.append(chunk, qsizetype(sizeof chunk - stream.avail_out));
        // Checked after the append, so this overrides even Z_STREAM_END.
        if (text.size() > most)
            status = Z_MEM_ERROR;
    }
    inflateEnd(&stream);
    if (status != Z_STREAM_END)
        return std::nullopt;
    return text;
}

} // namespace pictures
