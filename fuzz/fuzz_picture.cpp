// Feeds arbitrary bytes to the picture child's whole work (its arguments read, the kind checked
// against the bytes, an SVG screened, the picture decoded and scaled) and to the answer it sends
// the board, and checks what they promise: either a picture or the reason why not, never an
// empty picture; a picture of premultiplied ARGB32 or RGB32, as large as fits the box asked for
// and never larger; bytes of another kind than the one named refused as the wrong kind; the
// answer read back by the board as the very pixels, or the very reason, the child sent; an
// animation's frames of one size within the box and within the pixels the board holds of an
// animation, each with a delay believed.
//
// The kind named is the one the bytes' signature says, and for one input in eight another
// one, so that the refusal of the wrong kind is fed too; the box is one of a few, from a
// square on a laptop to a single pixel, both chosen from a digest of the bytes.
#include "pictures/picture_child.h"
#include "pictures/picture_decode.h"
#include "questions/picture_file.h"
#include "questions/picture_wire.h"

#include "promise.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QImage>
#include <QSize>

#include <array>
#include <cstdint>
#include <cstring>

namespace {

constexpr std::array kKinds{PictureKind::Png, PictureKind::Jpeg, PictureKind::Svg,
                            PictureKind::Webp};
constexpr std::array kBoxes{QSize(575, 575), QSize(1, 1), QSize(1280, 720), QSize(37, 300)};

struct Request {
    PictureKind kind;
    QSize box;
};

Request requestFor(const QByteArray& bytes)
{
    const QByteArray digest = QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
    const auto pick = [&digest](int at) { return static_cast<unsigned char>(digest[at]); };
    const std::optional<PictureKind> says = kindOfContent(bytes);
    PictureKind kind = says.value_or(kKinds[pick(0) % kKinds.size()]);
    if (says && pick(1) % 8 == 0)
        kind = kKinds[(std::size_t(kind) + 1 + pick(2) % 3) % kKinds.size()];
    return {kind, kBoxes[pick(3) % kBoxes.size()]};
}

void checkPicture(const QImage& image, QSize box)
{
    check(!image.isNull(), "a picture is never empty");
    check(image.format() == QImage::Format_ARGB32_Premultiplied ||
              image.format() == QImage::Format_RGB32,
          "a picture is premultiplied ARGB32 or RGB32");
    check(image.width() <= box.width() && image.height() <= box.height(), "a picture fits its box");
    check(image.width() == box.width() || image.height() == box.height(),
          "a picture is as large as fits its box");
}

// An animation's frames are pictures of one size within the box, each shown for a delay
// believed, and together no more pixels than the board holds of an animation.
void checkAnimation(const pictures::Animation& animation, QSize box)
{
    check(animation.frames.size() >= 2 && animation.frames.size() == animation.delays.size() &&
              animation.frames.size() <= std::size_t(picture_wire::kMostFrames),
          "an animation has two frames or more, each with its delay, and no more than its most");
    for (const QImage& frame : animation.frames) {
        check(frame.format() == QImage::Format_ARGB32_Premultiplied ||
                  frame.format() == QImage::Format_RGB32,
              "a frame is premultiplied ARGB32 or RGB32");
        check(frame.size() == animation.frames.front().size(),
              "an animation's frames are of one size");
    }
    // A frame smaller than its box stays its own size: the board draws it larger.
    const QSize size = animation.frames.front().size();
    check(!size.isEmpty() && size.width() <= box.width() && size.height() <= box.height(),
          "a frame fits its box");
    check(qint64(size.width()) * size.height() * qint64(animation.frames.size()) <=
              picture_wire::kMostFramePixels,
          "an animation's frames together have no more pixels than the board holds of one");
    for (int delay : animation.delays)
        check(delay >= picture_wire::kQuickestFrameMs && delay <= picture_wire::kLongestFrameMs,
              "a frame is shown for a delay believed");
}

// The child's answer, read back as the board reads it, is what the child sent.
void checkAnswer(const pictures::Decoded& decoded, QSize box)
{
    const picture_wire::Reply sent = pictures::replyOf(decoded);
    const std::optional<picture_wire::Reply> read =
        picture_wire::decode(picture_wire::encode(sent), box);
    check(read.has_value(), "the board reads the child's answer");
    check(read->index() == sent.index(), "the answer read is of the kind sent");
    if (const auto* pixels = std::get_if<picture_wire::Pixels>(&sent)) {
        const auto& got = std::get<picture_wire::Pixels>(*read);
        check(got.size == pixels->size && got.alpha == pixels->alpha && got.words == pixels->words,
              "the pixels read are the pixels sent");
        check(got.delays == pixels->delays && got.plays == pixels->plays,
              "an animation's delays and plays read are those sent");
        return;
    }
    const auto& failure = std::get<PictureFailure>(sent);
    const auto& got = std::get<PictureFailure>(*read);
    check(got.fault == failure.fault && got.detail == failure.detail,
          "the reason read is the reason sent");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // Qt's image format plugins (JPEG, WebP) are found through the application, as in the
    // child.
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const Request request = requestFor(bytes);
    const auto asked = picture_wire::request(picture_wire::arguments(request.kind, request.box));
    check(asked && asked->first == request.kind && asked->second == request.box,
          "the child reads the kind and the box it is started with");
    const pictures::Decoded decoded = pictures::decode(bytes, request.kind, request.box);
    if (const auto* image = std::get_if<QImage>(&decoded))
        checkPicture(*image, request.box);
    if (const auto* animation = std::get_if<pictures::Animation>(&decoded))
        checkAnimation(*animation, request.box);
    const std::optional<PictureKind> says = kindOfContent(bytes);
    if (says && *says != request.kind)
        check(std::holds_alternative<PictureFailure>(decoded) &&
                  std::get<PictureFailure>(decoded).fault == PictureFault::WrongKind,
              "bytes of another kind than named are refused as the wrong kind");
    checkAnswer(decoded, request.box);
    return 0;
}
