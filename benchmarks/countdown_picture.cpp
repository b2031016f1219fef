// What a countdown over a question's picture costs against one over the street: the real
// board window at 3840 x 2160, its countdown figure set to each second's figure and painted
// (the canvas under it and the figure, as each tick of a countdown does), with a photo in the
// picture area and without. Prints the processor time of this thread per tick, in
// microseconds: over the street, over a picture with the figure drawn plain, and over a
// picture with its rim, as the board draws it.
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

namespace {

constexpr QSize kScreen(3840, 2160);
constexpr int kTicks = 600;

double threadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// A photo's worth of detail at the size the board asks for, opaque like a JPEG.
QImage photoOf(QSize size)
{
    QImage photo(size, QImage::Format_RGB32);
    QPainter painter(&photo);
    QLinearGradient sky(0, 0, size.width(), size.height());
    sky.setColorAt(0, QColor(40, 90, 160));
    sky.setColorAt(1, QColor(200, 120, 40));
    painter.fillRect(photo.rect(), sky);
    for (int k = 0; k < 200; ++k)
        painter.fillRect(QRect((k * 97) % size.width(), (k * 53) % size.height(), 60, 40),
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
    std::printf("street %.1f\nplain %.1f\nover %.1f\n", street, plain, over);
    return 0;
}
