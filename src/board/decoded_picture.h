#pragma once

#include "questions/picture_file.h"

#include <QImage>

#include <variant>

// A decoded question picture, or why it could not be.
using DecodedPicture = std::variant<QImage, PictureFailure>;
