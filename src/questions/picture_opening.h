#pragma once

#include "questions/picture_file.h"

// A picture as the board shows it, opened for its decoding: the file a line names
// (openPictureFile) and, for an SVG, the pictures of the folder it links written into it
// (svg_links.h).
std::variant<OpenedPicture, PictureFailure> openPicture(const QString& folder, const QString& name);
