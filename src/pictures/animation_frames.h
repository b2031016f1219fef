#pragma once

#include "pictures/decoded.h"
#include "pictures/picture_limits.h"

#include <QImage>
#include <QSize>

#include <functional>

class QImageReader;

// The frames of an animated GIF or WebP, as the picture child sends them: each decoded whole,
// as the file builds it on the frames before, and made by `finish` the size of `target`, or
// left its own size where that is smaller. The frames together cost what one picture may: no
// more pixels decoded than one picture may have (Limits), and no more pixels made nor frames
// than the board holds of an animation (picture_wire's kMostFramePixels and kMostFrames). An
// animation longer than that is played as the frames that fit, never refused.
namespace pictures {

// Whether `reader`, at its first image, reads an animation of two frames or more.
bool isAnimation(QImageReader& reader);

// The frames `reader` gives from its first on; `stored` is one frame's size in the file. One
// frame that fits alone is a still picture; none, a failure.
Decoded readAnimation(QImageReader& reader, QSize stored, QSize target, const Limits& limits,
                      const std::function<QImage(const QImage&, QSize)>& finish);

} // namespace pictures
