#pragma once

#include "questions/picture_file.h"

namespace pictures {

// What one picture may cost: bytes in, pixels decoded (an SVG's embedded pictures counted
// together with their bytes).
struct Limits {
    qint64 bytes = kMaxPictureBytes;
    qint64 pixels = kMaxPixels;
};

} // namespace pictures
