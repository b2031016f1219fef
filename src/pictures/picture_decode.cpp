#include "pictures/picture_decode.h"

#include "pictures/animation_frames.h"
#include "pictures/gzip_text.h"
#include "pictures/heif_decode.h"
#include "pictures/jpeg_extent.h"
#include "pictures/png_key_colour.h"
#include "pictures/svg_embedded.h"
#include "pictures/svg_entities.h"
#include "pictures/svg_screen.h"
#include "questions/picture_wire.h"

#include <QBuffer>
#include <QImageReader>

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <memory>

namespace pictures {
namespace {

// Beyond the pixel check: no single image Qt allocates for a picture may exceed this.
constexpr int kAllocationLimitMb = 512;

PictureFailure undecodable(const QString& why = {}) { return {PictureFault::Undecodable, why}; }

QSize fitted(QSize natural, QSize box)
{
    if (natural.isEmpty() || box.isEmpty())
        return {};
    return natural.scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

// In 32 bits, at the target size: smoothly scaled (in 32 bits first: Qt scales a one-bit
// picture smoothly to black).
QImage finished(QImage image, QSize target)
{
    image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                          : QImage::Format_RGB32);
    if (image.size() != target)
        image = image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image;
}

Decoded decodeRaster(const PictureFile& file, QSize box, const Limits& limits)
{
    QByteArray bytes = file.bytes;
    // A JPEG cut short would still decode, its missing part grey; what follows its image
    // (a phone's clip) is not given to the decoder.
    if (file.kind == PictureKind::Jpeg) {
        const std::optional<qsizetype> end = jpegImageEnd(bytes);
        if (!end)
            return undecodable();
        bytes.truncate(*end);
    }
    if (file.kind == PictureKind::Png && !pngChunksFit(bytes))
        return undecodable();
    const std::optional<KeyedPng> key =
        file.kind == PictureKind::Png ? keyColourOf(bytes) : std::nullopt;
    if (key)
        bytes = key->withoutKey;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    // The decoder of the kind the bytes are and no other: none is tried on them by guess.
    QImageReader reader(&buffer, picture_wire::nameOf(file.kind));
    reader.setAutoDetectImageFormat(false);
    reader.setAutoTransform(true);
    reader.setAllocationLimit(kAllocationLimitMb);
    const QSize stored = reader.size();
    if (!stored.isValid())
        return undecodable(reader.errorString());
    if (qint64(stored.width()) * stored.height() > limits.pixels)
        return PictureFailure{
            PictureFault::TooManyPixels,
            QStringLiteral("%1 × %2 точек").arg(stored.width()).arg(stored.height())};
    const bool turned = reader.transformation().testFlag(QImageIOHandler::TransformationRotate90);
    const QSize upright = turned ? stored.transposed() : stored;
    const QSize target = fitted(upright, box);
    if (target.isEmpty())
        return undecodable();
    // A photo much larger than it is shown is decoded straight at a reduced size (JPEG's own
    // scaling, to the nearest size not below the target), then scaled smoothly to the target;
    // a smaller one is decoded whole and scaled smoothly up.
    if (file.kind == PictureKind::Jpeg && target.width() * 2 <= upright.width())
        reader.setScaledSize(turned ? target.transposed() : target);
    if (isAnimation(reader))
        return readAnimation(reader, upright, target, limits, finished);
    QImage image = reader.read();
    if (image.isNull())
        return undecodable(reader.errorString());
    return finished(key ? withKeyTransparent(image, *key) : image, target);
}

Decoded decodeBoxed(const PictureFile& file, QSize box, const Limits& limits)
{
    Decoded decoded = decodeHeif(file.bytes, limits);
    if (auto* image = std::get_if<QImage>(&decoded)) {
        const QSize target = fitted(image->size(), box);
        if (target.isEmpty())
            return undecodable();
        return finished(*image, target);
    }
    return decoded;
}

struct GObjectRelease {
    void operator()(RsvgHandle* handle) const { g_object_unref(handle); }
};

QString takeMessage(GError* error)
{
    const QString message = error ? QString::fromUtf8(error->message) : QString();
    if (error)
        g_error_free(error);
    return message;
}

// The drawing's own size: its width and height, else its viewBox, else a square.
QSize svgSize(RsvgHandle* handle)
{
    double width = 0;
    double height = 0;
    if (rsvg_handle_get_intrinsic_size_in_pixels(handle, &width, &height) && width > 0 &&
        height > 0)
        return QSizeF(width, height).toSize().expandedTo(QSize(1, 1));
    gboolean hasWidth = false;
    gboolean hasHeight = false;
    gboolean hasViewBox = false;
    RsvgLength w{};
    RsvgLength h{};
    RsvgRectangle viewBox{};
    rsvg_handle_get_intrinsic_dimensions(handle, &hasWidth, &w, &hasHeight, &h, &hasViewBox,
                                         &viewBox);
    if (hasViewBox && viewBox.width > 0 && viewBox.height > 0)
        return QSizeF(viewBox.width * 1000 / viewBox.height, 1000).toSize();
    return QSize(1000, 1000);
}

Decoded decodeSvg(const PictureFile& written, QSize box, const Limits& limits)
{
    const std::variant<QByteArray, PictureFailure> expanded = expandEntities(written.bytes);
    if (const auto* failure = std::get_if<PictureFailure>(&expanded))
        return *failure;
    const PictureFile file{std::get<QByteArray>(expanded), written.kind};
    if (std::optional<PictureFailure> refused = screenSvg(file.bytes))
        return *refused;
    if (std::optional<PictureFailure> refused = measureEmbedded(file.bytes, limits))
        return *refused;
    GError* error = nullptr;
    // No base file: a reference to another file would have nothing to resolve against.
    std::unique_ptr<RsvgHandle, GObjectRelease> handle(rsvg_handle_new_from_data(
        reinterpret_cast<const guint8*>(file.bytes.constData()), gsize(file.bytes.size()), &error));
    if (!handle)
        return undecodable(takeMessage(error));
    rsvg_handle_set_dpi(handle.get(), 96);
    const QSize target = fitted(svgSize(handle.get()), box);
    if (target.isEmpty())
        return undecodable();
    QImage image(target, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return undecodable();
    image.fill(Qt::transparent);
    // Cairo's ARGB32 is Qt's premultiplied ARGB32, word for word.
    cairo_surface_t* surface =
        cairo_image_surface_create_for_data(image.bits(), CAIRO_FORMAT_ARGB32, image.width(),
                                            image.height(), int(image.bytesPerLine()));
    cairo_t* cairo = cairo_create(surface);
    const RsvgRectangle viewport{0, 0, double(target.width()), double(target.height())};
    const bool drawn = rsvg_handle_render_document(handle.get(), cairo, &viewport, &error);
    cairo_destroy(cairo);
    cairo_surface_destroy(surface);
    if (!drawn)
        return undecodable(takeMessage(error));
    return image;
}

} // namespace

Decoded decode(const QByteArray& bytes, PictureKind kind, QSize box, const Limits& limits)
{
    if (bytes.isEmpty())
        return PictureFailure{PictureFault::Empty, {}};
    if (bytes.size() > limits.bytes)
        return PictureFailure{PictureFault::TooLarge, QString::number(bytes.size())};
    if (kindOfContent(bytes) != kind)
        return PictureFailure{PictureFault::WrongKind, {}};
    switch (kind) {
    case PictureKind::Svg: return decodeSvg({bytes, kind}, box, limits);
    case PictureKind::Svgz: {
        const std::optional<QByteArray> text = inflateGzip(bytes, limits.bytes);
        if (!text)
            return undecodable();
        return decode(*text, PictureKind::Svg, box, limits);
    }
    case PictureKind::Heif:
    case PictureKind::Avif: return decodeBoxed({bytes, kind}, box, limits);
    default: return decodeRaster({bytes, kind}, box, limits);
    }
}

} // namespace pictures
