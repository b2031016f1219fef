#pragma once

#include "pictures/decoded.h"
#include "pictures/picture_limits.h"
#include "questions/picture_file.h"

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <variant>

// The decoding of one picture from its bytes, the whole work the picture child does and
// nothing else: no file is opened, nothing is kept. A picture comes out as large as fits `box`
// (device pixels), its proportions kept, and never larger than it needs to be: a photo is
// decoded straight to a reduced size where its format allows and then scaled smoothly, an SVG
// is screened and then drawn at that size with librsvg. The result is premultiplied ARGB32
// where the picture has an alpha channel, RGB32 where it has none.
namespace pictures {

// `kind` is what the name says; bytes of another kind are a WrongKind failure.
Decoded decode(const QByteArray& bytes, PictureKind kind, QSize box, const Limits& limits = {});

} // namespace pictures
