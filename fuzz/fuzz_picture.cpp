// The picture child's decoding on any bytes, as the kind their signature says (the kind the
// child is asked for when the board opens such a file): the JPEG walk, the PNG colour key, the
// gzip text of an SVGZ, libheif's HEIC and AVIF, within a small box and the child's limits.
#include "pictures/picture_decode.h"

#include <QGuiApplication>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_picture";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QGuiApplication(argc, argv);
    }();
    (void)app;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    if (const std::optional<PictureKind> kind = kindOfContent(bytes))
        pictures::decode(bytes, *kind, QSize(64, 64), {1 << 20, 1 << 20});
    return 0;
}
