// What a countdown over a question's picture costs against one over the street: the real
// board window at 3840 x 2160, its countdown figure set to each second's figure and painted
// (the canvas under it and the figure, as each tick of a countdown does), with a photo in the
// picture area and without. Prints the processor time of this thread per tick, in
// microseconds: over the street, over a picture with the figure drawn plain, and over a
// picture with its rim, as the board draws it. Then a second of a countdown over an animated
// picture against one over a still picture: the tick, and ten frames of a GIF at its usual
// 10 frames a second put in place and painted, as the board's player does; in microseconds of
// processor time per second of countdown; the same with frames a third of the area's size,
// drawn larger as the board draws a small GIF's frames.
#include "board/board_canvas.h"
#include "board/board_window.h"
#include "board/controls.h"
#include "board/figure_label.h"
#include "board/form1.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>

#include <cstdio>
#include <ctime>
#include <vector>

namespace {

constexpr QSize kScreen(3840, 2160);
constexpr int kTicks = 600;
// An animated GIF's usual rate, and the countdown's seconds measured over one.
constexpr int kFramesPerSecond = 10;
constexpr int kSeconds = 60;

double threadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// A photo's worth of detail at the size the board asks for, opaque like a JPEG; `shift` moves
// its patches, for an animation's frames.
QImage photoOf(QSize size, int shift = 0)
{
    QImage photo(size, QImage::Format_RGB32);
    QPainter painter(&photo);
    QLinearGradient sky(0, 0, size.width(), size.height());
    sky.setColorAt(0, QColor(40, 90, 160));
    sky.setColorAt(1, QColor(200, 120, 40));
    painter.fillRect(photo.rect(), sky);
    for (int k = 0; k < 200; ++k)
        painter.fillRect(QRect((k * 97 + shift) % size.width(), (k * 53) % size.height(), 60, 40),
                         QColor::fromHsv((k * 37) % 360, 180, 200));
    return photo;
}

// Processor time per tick of kTicks figures painted, a countdown's figures again and again, in
// microseconds.
double perTick(QLabel* figure)
{
    const double start = threadSeconds();
    for (int k = 0; k < kTicks; ++k) {
        figure->setText(QString::number(Form1::kCountdownStart - k % (Form1::kCountdownStart + 1)));
        figure->repaint();
    }
    return (threadSeconds() - start) * 1e6 / kTicks;
}

// Processor time per second of countdown, in microseconds: its tick, and `frames` (one
// second's) put in place on the canvas and painted as the event loop paints them.
double perSecond(QLabel* figure, BoardCanvas* canvas, const std::vector<QImage>& frames)
{
    const double start = threadSeconds();
    for (int second = 0; second < kSeconds; ++second) {
        figure->setText(
            QString::number(Form1::kCountdownStart - second % (Form1::kCountdownStart + 1)));
        figure->repaint();
        for (const QImage& frame : frames) {
            canvas->setQuestionPicture(frame);
            QCoreApplication::processEvents();
        }
    }
    return (threadSeconds() - start) * 1e6 / kSeconds;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    BoardWindow window;
    window.resize(kScreen);
    window.show();
    QCoreApplication::processEvents();
    auto* figure = qobject_cast<FigureLabel*>(window.label(control::countdownFigure));
    BoardCanvas* canvas = window.canvas();
    perTick(figure); // warmed: fonts, the background's scaled copy
    const double street = perTick(figure);
    canvas->setQuestionPicture(photoOf(canvas->pictureBox()));
    QCoreApplication::processEvents();
    perTick(figure);
    const double plain = perTick(figure);
    figure->setOverPicture(true);
    perTick(figure);
    const double over = perTick(figure);
    perSecond(figure, canvas, {});
    const double still = perSecond(figure, canvas, {});
    std::vector<QImage> frames;
    for (int k = 0; k < kFramesPerSecond; ++k)
        frames.push_back(photoOf(canvas->pictureBox(), k * 7));
    perSecond(figure, canvas, frames);
    const double animated = perSecond(figure, canvas, frames);
    // A GIF from the web, smaller than the picture area: its frames are drawn larger as they
    // are painted.
    std::vector<QImage> small;
    for (int k = 0; k < kFramesPerSecond; ++k)
        small.push_back(photoOf(canvas->pictureBox() / 3, k * 7));
    perSecond(figure, canvas, small);
    const double upscaled = perSecond(figure, canvas, small);
    std::printf("street %.1f\nplain %.1f\nover %.1f\nstill_second %.1f\nanimated_second %.1f\n"
                "upscaled_second %.1f\n",
                street, plain, over, still, animated, upscaled);
    return 0;
}
