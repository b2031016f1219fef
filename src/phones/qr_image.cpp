/*
 * Encodes text with libqrencode and paints the dark modules as squares on a white image.
 */
#include "phones/qr_image.h"

#include <qrencode.h>

#include <QPainter>

#include <memory>

namespace {

constexpr int kQuietModules = 4;

} // namespace

QImage qrImage(const QString& text, int scale)
{
    const QByteArray bytes = text.toUtf8();
    std::unique_ptr<QRcode, void (*)(QRcode*)> code(
        QRcode_encodeString8bit(bytes.constData(), 0, QR_ECLEVEL_M), QRcode_free);
    if (!code)
        return {};
    // The quiet zone lies on both sides: a code 21 modules wide at scale 4 makes (21 + 8) * 4 =
    // 116 pixels a side.
    const int modules = code->width + 2 * kQuietModules;
    QImage image(modules * scale, modules * scale, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // The library keeps one byte a module, row by row, and only its lowest bit tells dark from
    // light.
    for (int y = 0; y < code->width; ++y)
        for (int x = 0; x < code->width; ++x)
            if (code->data[y * code->width + x] & 1)
                painter.fillRect((x + kQuietModules) * scale, (y + kQuietModules) * scale, scale,
                                 scale, Qt::black);
    return image;
}
