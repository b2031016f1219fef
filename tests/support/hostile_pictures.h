#pragma once

#include <QByteArray>

// SVGs that take their decoder down, each a few hundred bytes to a few dozen kilobytes, as a
// picture off the web may be.
namespace hostile {

// A convolution filter of order 21: the SVG library aborts on it.
QByteArray convolutionSvg();
// A chain of `depth` groups, each using the one before twice: the SVG library's stack runs out.
QByteArray useChainSvg(int depth = 2000);
// Turbulence of 10^8 octaves: the SVG library computes for days.
QByteArray turbulenceSvg();
// Four texts of `letters` letters each, every letter placed by an x of its own (some 20 MB in
// all, far below the pixel and byte limits): the SVG library lays out each letter apart and
// asks for more memory than a picture child may have.
QByteArray letterByLetterSvg(int letters = 1700000);

} // namespace hostile
