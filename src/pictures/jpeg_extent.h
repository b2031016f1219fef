#pragma once

#include <QByteArray>

#include <optional>

// Where a JPEG's image ends: just after the end-of-image marker that follows its last scan,
// found by walking its segments and scans from the start. What follows it (the clip or the
// second picture a phone appends, padding) is none of the image's. None when the image is cut
// short before that marker.
namespace pictures {

std::optional<qsizetype> jpegImageEnd(const QByteArray& bytes);

} // namespace pictures
