#pragma once

#include "questions/picture_file.h"

#include <QImage>

#include <variant>
#include <vector>

// The frames of an animated question picture (two or more, all of one size), each shown for
// its delay in milliseconds, the whole played `plays` times, 0 for ever.
struct PictureAnimation {
    std::vector<QImage> frames;
    std::vector<int> delays;
    int plays = 0;
};

// A decoded question picture, or why it could not be; an animated one as its frames.
using DecodedPicture = std::variant<QImage, PictureFailure, PictureAnimation>;

// The picture as it stands still: an animation's first frame; none for a failure.
inline const QImage* stillOf(const DecodedPicture& picture)
{
    if (const auto* animation = std::get_if<PictureAnimation>(&picture))
        return &animation->frames.front();
    return std::get_if<QImage>(&picture);
}
