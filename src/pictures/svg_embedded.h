#pragma once

#include "pictures/picture_decode.h"

#include <QByteArray>

#include <optional>

// The pictures an SVG carries inside it as data: URIs are decoded whole by the SVG library, at
// their own size, whatever size the drawing shows them at: they count against the same limits
// as the picture a question names. Their bytes and their pixels are added up over the whole
// drawing, an SVG inside it included (as deep as kMaxNesting); a picture inside whose size
// cannot be read is refused, since the library might still read it.
std::optional<PictureFailure> measureEmbedded(const QByteArray& svg,
                                              const pictures::Limits& limits);

inline constexpr int kMaxNesting = 3;
