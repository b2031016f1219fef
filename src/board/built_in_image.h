#pragma once

#include <QImage>

// A picture compiled into the program (":/background.jpg"), read by the one reader of its
// format. Left to itself, Qt asks every image plugin installed whether it reads the file,
// and so loads them all, with the libraries they link, before the board's first frame.
QImage builtInImage(const char* path, const char* format);
