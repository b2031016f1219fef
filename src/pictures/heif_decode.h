#pragma once

#include "pictures/decoded.h"
#include "pictures/picture_limits.h"

#include <QByteArray>

// The primary image of a HEIF file (an iPhone's HEIC photo) or of an AVIF one, decoded with
// libheif, turned upright as the file says, at its full size: the caller scales it.
namespace pictures {

Decoded decodeHeif(const QByteArray& bytes, const Limits& limits);

} // namespace pictures
