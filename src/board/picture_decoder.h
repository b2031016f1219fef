#pragma once

#include "questions/picture_file.h"

#include <QImage>
#include <QSize>
#include <QStringList>

#include <variant>
#include <vector>

// The board's one way to a question picture, for the board, the host console, --check and the
// editor alike: the file is opened here (picture_file.h) and decoded by a picture child
// (picture_job.h), which gives it back as large as fits `box` (device pixels), its proportions
// kept. Nothing of the picture's decoding runs in this process.
using DecodedPicture = std::variant<QImage, PictureFailure>;

// Waits for the picture; for callers off the board's window (--check, the editor's workers).
DecodedPicture loadPicture(const QString& folder, const QString& name, QSize box);
// Each named picture, `atOnce` children at a time; a file named more than once is decoded once.
// An empty name gives an empty image.
std::vector<DecodedPicture> loadPictures(const QString& folder, const QStringList& names, QSize box,
                                         int atOnce);
