#pragma once

#include "questions/picture_file.h"

#include <QImage>

#include <variant>

namespace pictures {

// A decoded picture, or why it could not be.
using Decoded = std::variant<QImage, PictureFailure>;

} // namespace pictures
