#pragma once

#include "questions/picture_file.h"

#include <QByteArray>
#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>
#include <vector>

// What the board and its picture child say to each other. The board starts the child with
// the picture's file open as its standard input and three arguments: the kind the picture's
// name says and the width and height of the box it is to fit. The child answers on its
// standard output once, with either the picture's pixels or why it cannot be shown, and ends.
// Whatever the answer holds is checked before it is believed: a child is as hostile as the
// picture it read.
namespace picture_wire {

// An animated picture has at most this many frames, and all of them together no more than
// kMostFramePixels: the board holds every frame ready, for each animation it shows or will
// show soon. A longer one is sent as the frames that fit.
inline constexpr int kMostFrames = 300;
inline constexpr qint64 kMostFramePixels = qint64(16) * 1000 * 1000;
// A frame shown for less than this is shown for kQuickFrameShownMs, as browsers do: such
// delays are written by programs that meant "as fast as may be".
inline constexpr int kQuickestFrameMs = 20;
inline constexpr int kQuickFrameShownMs = 100;
// The longest a GIF can keep a frame (65535 hundredths of a second).
inline constexpr int kLongestFrameMs = 655350;

// The pixels of a picture, rows top to bottom without padding, each pixel one 32-bit word
// 0xAARRGGBB in the machine's byte order, premultiplied where `alpha`, opaque where not. An
// animated picture's frames follow each other, each of `size`, each shown `delays` ms (at
// least kQuickestFrameMs) and the whole played `plays` times, 0 for ever; a still picture has
// no delays.
struct Pixels {
    QSize size;
    bool alpha = false;
    QByteArray words;
    std::vector<int> delays;
    int plays = 0;

    int frames() const { return delays.empty() ? 1 : int(delays.size()); }
};

// The delay an animation's file gives a frame as it is shown.
int shownDelay(int writtenMs);

using Reply = std::variant<Pixels, PictureFailure>;

// The most UTF-16 code units of a reason the answer carries; the rest of a longer one is cut.
inline constexpr int kLongestReason = 2048;

// A kind's name in the arguments, which is also the name of its format in Qt's image readers.
QByteArray nameOf(PictureKind kind);

QStringList arguments(PictureKind kind, QSize box);
// The kind and box of the arguments, or none when they are not what arguments() makes.
std::optional<std::pair<PictureKind, QSize>> request(const QStringList& arguments);

QByteArray encode(const Reply& reply);
// The reply as read in full; none when it is incomplete, malformed, or larger than `box`. The
// pixels are `bytes`' own, not a copy: an animation's frames may take 64 MB.
std::optional<Reply> decode(QByteArray bytes, QSize box);
// The most bytes a reply for `box` can take.
qint64 mostBytes(QSize box);

} // namespace picture_wire
