#pragma once

#include "questions/picture_file.h"

#include <QByteArray>

#include <optional>

// What an SVG is allowed to hold before it is rendered: nothing that reaches out of it. A
// declared XML entity (the way to make a few bytes expand to gigabytes), and a reference to
// another file or to the network (an href, a url(), an @import, an XInclude) that is not to
// a part of the same drawing or to data written inside it, make the whole picture refused;
// nothing of it is ever followed. The text looked at is the one the parser reads (svg_text.h),
// in one pass: the time it takes grows with the picture's size and no faster.
std::optional<PictureFailure> screenSvg(const QByteArray& bytes);
