#pragma once

#include "questions/picture_file.h"

// An SVG that links pictures of its own folder instead of holding them (Inkscape's linked
// images, <image xlink:href="stop.png">) is drawn with them: each linked PNG or JPEG is read
// by the same rules as a picture a question line names (inside the game's folder, no link out
// of it, a regular file of a picture's size) and written into the drawing as a data: address,
// and the picture child reads that drawing instead of the file. Nothing else is changed: a
// link to the network, outside the folder, to another kind of file or written otherwise stays
// as it is, for the child to refuse.
//
// `svg` is an SVG just opened below `folder`; where it links pictures so, its descriptor is
// replaced by one of the drawing with them (the old one closed) and its size with that one's.
// The names of the PNGs and JPEGs it links inside the folder are put in its `links`, those
// not found too: a change to any of them changes the picture.
void inlineLinkedPictures(OpenedPicture& svg, const QString& folder);
