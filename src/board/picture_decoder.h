#pragma once

#include "questions/picture_file.h"

#include <QImage>
#include <QSize>

#include <variant>

// The board's one decoder of question pictures, used by the board, the host console and
// --check alike. A picture comes out as large as fits `box` (device pixels), its proportions
// kept, and never larger than it needs to be: a photo is decoded straight to a reduced size
// where its format allows and then scaled smoothly, an SVG is drawn at that size (with
// librsvg, which renders clip paths, gradients and text as drawing programs write them).
// Nothing is held but the result.
//
// A picture that claims more than kMaxPixels is refused before anything is allocated for it.
inline constexpr qint64 kMaxPixels = qint64(64) * 1000 * 1000;

using DecodedPicture = std::variant<QImage, PictureFailure>;

DecodedPicture decodePicture(const PictureFile& file, QSize box);
// Reads the file `name` below `folder` (picture_file.h) and decodes it.
DecodedPicture loadPicture(const QString& folder, const QString& name, QSize box);
