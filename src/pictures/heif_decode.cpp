/*
 * Turns HEIF or AVIF bytes into one 32-bit QImage by way of libheif. Control runs straight down: a
 * context over the caller's bytes, the primary image's handle, a size check, the decode, then a
 * copy into Qt's memory. The libheif objects pass to owning pointers, so the early returns release
 * them too. A step that fails ends the call with a PictureFailure.
 */
#include "pictures/heif_decode.h"

#include <libheif/heif.h>

#include <memory>

namespace pictures {
namespace {

// The release function is part of the type, so one template serves all four owners.
template <typename T, auto release>
struct Releasing {
    void operator()(T* each) const { release(each); }
};
using Context = std::unique_ptr<heif_context, Releasing<heif_context, heif_context_free>>;
using Handle =
    std::unique_ptr<heif_image_handle, Releasing<heif_image_handle, heif_image_handle_release>>;
using Image = std::unique_ptr<heif_image, Releasing<heif_image, heif_image_release>>;
using Options = std::unique_ptr<heif_decoding_options,
                                Releasing<heif_decoding_options, heif_decoding_options_free>>;

// fromUtf8 copies the message, so the failure can outlive the context.
PictureFailure failed(const heif_error& error)
{
    return {PictureFault::Undecodable, QString::fromUtf8(error.message)};
}

// The widest side libheif may allocate for, beyond the pixel check.
constexpr int kLargestSide = 1 << 15;

} // namespace

Decoded decodeHeif(const QByteArray& bytes, const Limits& limits)
{
    Context context(heif_context_alloc());
    if (!context)
        return PictureFailure{PictureFault::Undecodable, {}};
    heif_context_set_maximum_image_size_limit(context.get(), kLargestSide);
    // The context refers to `bytes` without owning them; they must stay unchanged until it is
    // freed, at return.
    heif_error error = heif_context_read_from_memory_without_copy(
        context.get(), bytes.constData(), std::size_t(bytes.size()), nullptr);
    if (error.code != heif_error_Ok)
        return failed(error);
    heif_image_handle* primary = nullptr;
    error = heif_context_get_primary_image_handle(context.get(), &primary);
    if (error.code != heif_error_Ok)
        return failed(error);
    const Handle handle(primary);
    const int width = heif_image_handle_get_width(primary);
    const int height = heif_image_handle_get_height(primary);
    if (width <= 0 || height <= 0)
        return PictureFailure{PictureFault::Undecodable, {}};
    // Checked before the decode, and in 64 bits: 65536 × 65536 would overflow an int.
    if (qint64(width) * height > limits.pixels)
        return PictureFailure{PictureFault::TooManyPixels,
                              QStringLiteral("%1 × %2 точек").arg(width).arg(height)};
    const bool alpha = heif_image_handle_has_alpha_channel(primary);
    const Options options(heif_decoding_options_alloc());
    heif_image* decoded = nullptr;
    // Interleaved output puts the channels in one plane, four bytes a pixel with alpha and three
    // without, as the QImage below expects.
    error = heif_decode_image(primary, &decoded, heif_colorspace_RGB,
                              alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB,
                              options.get());
    if (error.code != heif_error_Ok)
        return failed(error);
    const Image image(decoded);
    int stride = 0;
    const uint8_t* plane =
        heif_image_get_plane_readonly(decoded, heif_channel_interleaved, &stride);
    // The decoded image's own size is checked again, since the view's bounds rest on it, not on
    // the handle's.
    const int shownWidth = heif_image_get_primary_width(decoded);
    const int shownHeight = heif_image_get_primary_height(decoded);
    if (!plane || shownWidth <= 0 || shownHeight <= 0 ||
        qint64(shownWidth) * shownHeight > limits.pixels)
        return PictureFailure{PictureFault::Undecodable, {}};
    // A view of libheif's rows, copied before the image is released.
    const QImage view(plane, shownWidth, shownHeight, stride,
                      alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    // Neither target format equals the view's, so new pixels are always allocated; the bare view
    // would point into freed memory.
    return view.convertToFormat(alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
}

} // namespace pictures
