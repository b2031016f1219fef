#pragma once

#include "questions/picture_file.h"

#include <QImage>

#include <variant>
#include <vector>

namespace pictures {

// The frames of an animated picture (two or more), all of one size, each with how long it is
// shown (picture_wire.h's rules for the delays and the plays).
struct Animation {
    std::vector<QImage> frames;
    std::vector<int> delays;
    int plays = 0;
};

// A decoded picture, or why it could not be; an animated one as its frames.
using Decoded = std::variant<QImage, PictureFailure, Animation>;

} // namespace pictures
