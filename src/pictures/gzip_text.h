#pragma once

#include <QByteArray>

#include <optional>

// The text inside a gzip file (an .svgz drawing), inflated with zlib to at most `most` bytes:
// none when it is damaged, cut short, or would be longer.
namespace pictures {

std::optional<QByteArray> inflateGzip(const QByteArray& bytes, qint64 most);

} // namespace pictures
