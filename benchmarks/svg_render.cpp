// Qt's SVG renderer against librsvg, the one the board draws question pictures with, on the
// example game's road signs (gradients, text, clip paths): the median time to draw each at
// 1000 pixels on its longer side, and the share of pixels where the two drawings differ by
// more than an eighth in any channel. librsvg renders clip paths, which Qt SVG 6.4 ignores:
// where a sign has one, the difference is what Qt SVG draws wrong.
//
// Usage: bench_svg_render FILE.svg...   Prints per file: name qt_ms rsvg_ms differing_percent
// (and saves both drawings beside each other as NAME-qt.png and NAME-rsvg.png when
// SVG_RENDER_SAVE names a folder).
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kLonger = 1000;
constexpr int kRounds = 15;

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

QImage blank(QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

QImage withQt(const QByteArray& svg, QSize size)
{
    QSvgRenderer renderer(svg);
    QImage image = blank(size);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(QPointF(0, 0), size));
    return image;
}

QImage withRsvg(const QByteArray& svg, QSize size)
{
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.constData()),
                                                   gsize(svg.size()), &error);
    QImage image = blank(size);
    if (!handle)
        return image;
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        image.bits(), CAIRO_FORMAT_ARGB32, size.width(), size.height(), int(image.bytesPerLine()));
    cairo_t* cairo = cairo_create(surface);
    const RsvgRectangle viewport{0, 0, double(size.width()), double(size.height())};
    rsvg_handle_render_document(handle, cairo, &viewport, &error);
    cairo_destroy(cairo);
    cairo_surface_destroy(surface);
    g_object_unref(handle);
    return image;
}

double differingPercent(const QImage& a, const QImage& b)
{
    qint64 differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* p = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* q = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            differing +=
                std::max({std::abs(qRed(p[x]) - qRed(q[x])), std::abs(qGreen(p[x]) - qGreen(q[x])),
                          std::abs(qBlue(p[x]) - qBlue(q[x])),
                          std::abs(qAlpha(p[x]) - qAlpha(q[x]))}) > 32;
    }
    return 100.0 * double(differing) / double(qint64(a.width()) * a.height());
}

template <typename Draw>
double timeOf(Draw draw)
{
    std::vector<double> ms;
    for (int n = 0; n < kRounds; ++n) {
        QElapsedTimer clock;
        clock.start();
        draw();
        ms.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    return median(ms);
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QString save = qEnvironmentVariable("SVG_RENDER_SAVE");
    for (int n = 1; n < argc; ++n) {
        QFile file(QString::fromLocal8Bit(argv[n]));
        if (!file.open(QIODevice::ReadOnly))
            return 1;
        const QByteArray svg = file.readAll();
        const QSize natural = QSvgRenderer(svg).defaultSize();
        const QSize size = natural.scaled(kLonger, kLonger, Qt::KeepAspectRatio);
        const double qt = timeOf([&] { withQt(svg, size); });
        const double rsvg = timeOf([&] { withRsvg(svg, size); });
        const QImage a = withQt(svg, size);
        const QImage b = withRsvg(svg, size);
        const QString name = QFileInfo(file).completeBaseName();
        if (!save.isEmpty()) {
            a.save(QDir(save).filePath(name + "-qt.png"));
            b.save(QDir(save).filePath(name + "-rsvg.png"));
        }
        std::printf("%s %.2f %.2f %.2f\n", qPrintable(name), qt, rsvg, differingPercent(a, b));
    }
    return 0;
}
