// A question picture through its picture child against the same decoding in this process: the
// 24-megapixel photo and the detailed drawing of bench_pictures, and a one-pixel PNG for the
// child's own cost, each decoded RUNS times to the size of a full-screen board's picture area.
// The child's time is the board's: from opening the file to the scaled pixels in hand. Memory:
// the growth of this process's peak while it decodes in process, and the largest peak of a
// child.
//
// Usage: bench_picture_child FOLDER [RUNS]   (FOLDER as bench_pictures FOLDER make leaves it)
// Prints one line a picture: name inprocess_median_ms inprocess_worst_ms child_median_ms
// child_worst_ms inprocess_peak_growth_kib child_peak_kib
#include "board/layout.h"
#include "board/picture_decoder.h"
#include "pictures/picture_decode.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>

#include <algorithm>
#include <cstdio>
#include <sys/resource.h>
#include <vector>

namespace {

// The picture area of a board full screen on 1920 × 1080: the designed one at 1080 / 600.
const QSize kBox = layout::kQuestionPictureArea.size() * 1.8;

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

long peakKib(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    return usage.ru_maxrss;
}

template <typename Decode>
std::vector<double> timed(int runs, Decode decode)
{
    std::vector<double> ms;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer clock;
        clock.start();
        if (!decode())
            std::fprintf(stderr, "a picture did not decode\n");
        ms.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 15;
    const QString folder =
        QDir(QString::fromLocal8Bit(argv[1])).filePath(QStringLiteral("pictures"));
    QImage dot(1, 1, QImage::Format_RGB32);
    dot.fill(Qt::white);
    dot.save(QDir(folder).filePath(QStringLiteral("dot.png")));
    const std::pair<const char*, PictureKind> kinds[] = {{"dot.png", PictureKind::Png},
                                                         {"photo.jpg", PictureKind::Jpeg},
                                                         {"drawing.svg", PictureKind::Svg}};
    for (const auto& [name, kind] : kinds) {
        QFile file(QDir(folder).filePath(QString::fromLatin1(name)));
        if (!file.open(QIODevice::ReadOnly))
            return 1;
        const QByteArray bytes = file.readAll();
        const long before = peakKib(RUSAGE_SELF);
        const std::vector<double> inside = timed(runs, [&, kind = kind] {
            return std::holds_alternative<QImage>(pictures::decode(bytes, kind, kBox));
        });
        const long growth = peakKib(RUSAGE_SELF) - before;
        const std::vector<double> child = timed(runs, [&, name = name] {
            return std::holds_alternative<QImage>(
                loadPicture(folder, QString::fromLatin1(name), kBox));
        });
        std::printf("%s %.3f %.3f %.3f %.3f %ld %ld\n", name, median(inside),
                    *std::max_element(inside.begin(), inside.end()), median(child),
                    *std::max_element(child.begin(), child.end()), growth,
                    peakKib(RUSAGE_CHILDREN));
    }
    return 0;
}
