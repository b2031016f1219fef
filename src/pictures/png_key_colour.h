#pragma once

#include <QByteArray>
#include <QImage>

#include <optional>

// A 16-bit PNG without a palette may name one colour transparent (its tRNS chunk), as
// ImageMagick writes a picture with a transparent background. Qt compares that colour with its
// pixels wrongly and shows all but it transparent, so the chunk is taken out before Qt decodes
// the picture and the colour is made transparent here, compared at its full 16 bits.
namespace pictures {

struct KeyedPng {
    QByteArray withoutKey; // the PNG without its tRNS chunk
    quint16 red = 0;       // the transparent colour; a grey one has all three alike
    quint16 green = 0;
    quint16 blue = 0;
};

// Whether each chunk of the PNG fits in the bytes it has, up to its end chunk: libpng allocates
// what a chunk claims before it reads it, up to 2 GB for a few bytes of file.
bool pngChunksFit(const QByteArray& png);
// The PNG's transparent colour and the PNG without it, when it is such a PNG; none otherwise.
std::optional<KeyedPng> keyColourOf(const QByteArray& png);
// The decoded picture with that colour transparent, in 16 bits a channel.
QImage withKeyTransparent(const QImage& decoded, const KeyedPng& key);

} // namespace pictures
