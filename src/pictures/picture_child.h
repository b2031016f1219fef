#pragma once

#include "pictures/picture_decode.h"
#include "questions/picture_wire.h"

#include <QStringList>

// The picture child's whole life (picture_wire.h): the request read from its arguments, the
// walls put up (child_sandbox.h), the picture read from `in` and decoded, the answer written
// to `out`.
namespace pictures {

// The answer a decoded picture is sent as.
picture_wire::Reply replyOf(const Decoded& decoded);

// Loads from disk, while files may still be opened, what decoding `kind` will need: the image
// format plugins, and for an SVG the fonts' configuration and the libraries its pictures use.
void warmUp(PictureKind kind);

// Runs the child; the process's exit status (0 once an answer is written, 2 for a request
// that is not one).
int runChild(const QStringList& arguments, int in, int out);

} // namespace pictures
