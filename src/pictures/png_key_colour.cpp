/*
 * Applies a 16-bit PNG's single transparent colour at full depth. keyColourOf() finds the colour
 * in the tRNS chunk and returns it with a copy of the file lacking that chunk. Once those bytes
 * are decoded, withKeyTransparent() clears the pixels that match. pngChunksFit() walks the chunks
 * in the same way, to tell whether the file reaches IEND whole.
 */
#include "pictures/png_key_colour.h"

namespace pictures {
namespace {

constexpr qsizetype kSignature = 8;
constexpr int kGrey = 0;
constexpr int kTrueColour = 2;

quint32 bigEndian(const QByteArray& bytes, qsizetype at, int width)
{
    quint32 value = 0;
    for (int n = 0; n < width; ++n)
        value = value << 8 | quint8(bytes[at + n]);
    return value;
}

} // namespace

bool pngChunksFit(const QByteArray& png)
{
    // Each chunk has 12 bytes around its data: length, type and checksum, four each.
    for (qsizetype at = kSignature; at + 12 <= png.size();) {
        const qsizetype length = bigEndian(png, at, 4);
        // The loop condition keeps the right side from going negative: with 100 bytes and `at` 33,
        // at most 55 may be data.
        if (length > png.size() - at - 12)
            return false;
        if (png.mid(at + 4, 4) == "IEND")
            return true;
        at += 12 + length;
    }
    return false;
}

std::optional<KeyedPng> keyColourOf(const QByteArray& png)
{
    // IHDR comes first: its bit depth and colour type at 24 and 25.
    if (png.size() < 33 || png.mid(12, 4) != "IHDR" || quint8(png[24]) != 16)
        return std::nullopt;
    const int colourType = quint8(png[25]);
    if (colourType != kGrey && colourType != kTrueColour)
        return std::nullopt;
    for (qsizetype at = kSignature; at + 12 <= png.size();) {
        const qsizetype length = bigEndian(png, at, 4);
        const qsizetype whole = 12 + length;
        if (length > png.size() - at - 12)
            return std::nullopt;
        const QByteArray type = png.mid(at + 4, 4);
        // The key must precede the pixel data, so the search ends here.
        if (type == "IDAT" || type == "IEND")
            return std::nullopt;
        if (type == "tRNS") {
            const qsizetype data = at + 8;
            // A PNG checksum covers its own chunk alone, so the remaining ones stay valid.
            KeyedPng key{png.left(at) + png.mid(at + whole), 0, 0, 0};
            // Grey has one sample for all three channels: bytes 0x12 0x34 give 0x1234 in each.
            if (colourType == kGrey && length == 2)
                key.red = key.green = key.blue = quint16(bigEndian(png, data, 2));
            else if (colourType == kTrueColour && length == 6) {
                key.red = quint16(bigEndian(png, data, 2));
                key.green = quint16(bigEndian(png, data + 2, 2));
                key.blue = quint16(bigEndian(png, data + 4, 2));
            } else
                return std::nullopt;
            return key;
        }
        at += whole;
    }
    return std::nullopt;
}

QImage withKeyTransparent(const QImage& decoded, const KeyedPng& key)
{
    // Sixteen bits a channel keep 0x1234 and 0x1235 apart; in eight they would merge.
    QImage image = decoded.convertToFormat(QImage::Format_RGBA64);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgba64*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (row[x].red() == key.red && row[x].green() == key.green && row[x].blue() == key.blue)
                row[x] = QRgba64::fromRgba64(0, 0, 0, 0);
    }
    return image;
}

} // namespace pictures
