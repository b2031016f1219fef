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

} // namespace hostile
