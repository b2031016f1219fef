#include "pictures/picture_child.h"

#include "pictures/child_sandbox.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fontconfig/fontconfig.h>
#include <malloc.h>
#include <unistd.h>

namespace pictures {
namespace {

QByteArray readAll(int fd, qint64 most)
{
    QByteArray bytes;
    char chunk[1 << 16];
    while (bytes.size() <= most) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        bytes.append(chunk, n);
    }
    return bytes;
}

bool writeAll(int fd, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, std::size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

QByteArray encoded(const char* format)
{
    QImage dot(1, 1, QImage::Format_RGB32);
    dot.fill(Qt::white);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, format).write(dot);
    return bytes;
}

// A drawing with texts in the usual families and a picture of each kind the SVG library reads
// itself, drawn once: its fonts and its image loaders are then in memory.
QByteArray warmingSvg()
{
    QByteArray svg = "<svg xmlns='http://www.w3.org/2000/svg' width='8' height='8'>";
    // The font files are opened here, once: the filter keeps them from being opened later.
    for (const char* family : {"serif", "sans-serif", "monospace"})
        svg += "<text x='0' y='8' font-family='" + QByteArray(family) + "'>Аa1</text>";
    for (const char* format : {"png", "jpeg"})
        svg += "<image width='1' height='1' href='data:image/" + QByteArray(format) + ";base64," +
               encoded(format).toBase64() + "'/>";
    return svg + "</svg>";
}

// The folders of the fonts and of their configuration and caches, as the font library has them.
QStringList fontFolders()
{
    QStringList folders{QStringLiteral("/etc/fonts")};
    FcConfig* config = FcConfigGetCurrent();
    for (FcStrList* list : {FcConfigGetFontDirs(config), FcConfigGetCacheDirs(config)}) {
        while (FcChar8* folder = FcStrListNext(list))
            folders << QFile::decodeName(reinterpret_cast<const char*>(folder));
        FcStrListDone(list);
    }
    return folders;
}

bool isDrawing(PictureKind kind) { return kind == PictureKind::Svg || kind == PictureKind::Svgz; }

} // namespace

picture_wire::Reply replyOf(const Decoded& decoded)
{
    if (const auto* failure = std::get_if<PictureFailure>(&decoded))
        return PictureFailure{failure->fault, failure->detail.left(picture_wire::kLongestReason)};
    const auto* animation = std::get_if<Animation>(&decoded);
    const std::vector<QImage> frames =
        animation ? animation->frames : std::vector<QImage>{std::get<QImage>(decoded)};
    const bool alpha = std::any_of(frames.begin(), frames.end(),
                                   [](const QImage& frame) { return frame.hasAlphaChannel(); });
    const QSize size = frames.front().size();
    picture_wire::Pixels pixels{size, alpha, {}, {}, 0};
    if (animation) {
        pixels.delays = animation->delays;
        pixels.plays = animation->plays;
    }
    const qsizetype row = qsizetype(size.width()) * 4;
    pixels.words.reserve(row * size.height() * qsizetype(frames.size()));
    for (const QImage& frame : frames) {
        const QImage words = frame.convertToFormat(alpha ? QImage::Format_ARGB32_Premultiplied
                                                         : QImage::Format_RGB32);
        for (int y = 0; y < words.height(); ++y)
            pixels.words.append(reinterpret_cast<const char*>(words.constScanLine(y)), row);
    }
    return pixels;
}

void warmUp(PictureKind kind)
{
    // The format plugins complain of the empty input they are tried on.
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    // A photo needs its own format's plugin; the pictures inside an SVG may be of any format.
    const bool drawing = isDrawing(kind);
    const QList<QByteArray> formats = drawing ? QImageReader::supportedImageFormats()
                                              : QList<QByteArray>{picture_wire::nameOf(kind)};
    for (const QByteArray& format : formats) {
        QBuffer empty;
        empty.open(QIODevice::ReadOnly);
        QImageReader(&empty, format).canRead();
    }
    if (drawing)
        decode(warmingSvg(), PictureKind::Svg, QSize(8, 8));
    qInstallMessageHandler(previous);
}

int runChild(const QStringList& arguments, int in, int out)
{
    const auto request = picture_wire::request(arguments);
    if (!request)
        return 2;
    const auto [kind, box] = *request;
    // One thread of the SVG library's, and one heap for all threads: the address space is
    // limited, and each thread's own heap would reserve 64 MB of it.
    qputenv("RAYON_NUM_THREADS", "1");
    mallopt(M_ARENA_MAX, 1);
    child_sandbox::limitResources();
    warmUp(kind);
    // Only a drawing's text needs files (its fonts); a photo's child opens none at all, and
    // does not read the font library's configuration for that.
    const bool fontsOnly = isDrawing(kind) && child_sandbox::readOnlyBeneath(fontFolders());
    if (!child_sandbox::filterSystemCalls(fontsOnly))
        std::fputs("triviada-picture: the kernel has no system-call filter for this process; "
                   "decoding with the limits alone\n",
                   stderr);
    const Limits limits;
    const QByteArray bytes = readAll(in, limits.bytes);
    const QByteArray reply = picture_wire::encode(replyOf(decode(bytes, kind, box, limits)));
    return writeAll(out, reply) ? 0 : 1;
}

} // namespace pictures
