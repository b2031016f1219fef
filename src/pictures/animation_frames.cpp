#include "pictures/animation_frames.h"

#include "questions/picture_wire.h"

#include <QImageReader>

#include <algorithm>

namespace pictures {
namespace {

// Qt's loop count is the plays after the first, -1 for ever; the wire's plays are all of
// them, 0 for ever.
int playsOf(int loopCount) { return loopCount < 0 ? 0 : loopCount + 1; }

qint64 pixelsOf(QSize size) { return std::max<qint64>(1, qint64(size.width()) * size.height()); }

} // namespace

bool isAnimation(QImageReader& reader)
{
    return reader.supportsAnimation() && reader.imageCount() > 1;
}

Decoded readAnimation(QImageReader& reader, QSize stored, QSize target, const Limits& limits,
                      const std::function<QImage(const QImage&, QSize)>& finish)
{
    // A frame smaller than its place stays its own size: the board draws it larger, and the
    // frames it holds take what the file's frames take.
    const QSize made = target.width() < stored.width() ? target : stored;
    const qint64 most =
        std::min({qint64(picture_wire::kMostFrames), qint64(reader.imageCount()),
                  limits.pixels / pixelsOf(stored),
                  std::min(limits.pixels, picture_wire::kMostFramePixels) / pixelsOf(made)});
    Animation animation;
    animation.plays = playsOf(reader.loopCount());
    QImage first; // as read: a file whose other frames do not read is a still picture
    while (qint64(animation.frames.size()) < std::max<qint64>(1, most)) {
        const QImage frame = reader.read();
        if (frame.isNull())
            break;
        if (first.isNull())
            first = frame;
        animation.delays.push_back(picture_wire::shownDelay(reader.nextImageDelay()));
        animation.frames.push_back(finish(frame, made));
    }
    if (animation.frames.empty())
        return PictureFailure{PictureFault::Undecodable, reader.errorString()};
    // One frame is shown as a still picture is: as large as fits its place.
    if (animation.frames.size() == 1)
        return finish(first, target);
    return animation;
}

} // namespace pictures
