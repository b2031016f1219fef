// The question pictures on the board: a game of 100 questions, each naming a 24-megapixel
// JPEG for its question and a detailed SVG for its answer, played through on a board the
// size of a 1920x1080 screen. Times each number's click to the frame that shows its picture
// (and ОТВЕТ's click to the frame with the answer's picture), counts the clicks whose picture
// was not ready yet, and reports the process's peak memory. With "plain" the same game, the
// same texts, names no picture: the reference for the memory.
//
// Usage: bench_pictures FOLDER pictures|plain   (FOLDER holds tur and the pictures; see
// make_pictures below, run with "make")
// Prints: click_median_ms click_worst_ms answer_median_ms answer_worst_ms not_ready peak_kib
#include "frame_watch.h"

#include "app/application_setup.h"
#include "board/board_window.h"
#include "board/form1.h"
#include "questions/module1.h"
#include "sound/sound.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kQuestions = 100;

// A photo-like 6000 x 4000 picture: smooth colour with fine noise, which JPEG keeps large.
void writePhoto(const QString& path)
{
    QImage image(6000, 4000, QImage::Format_RGB32);
    QRandomGenerator noise(7);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int n = int(noise.bounded(24));
            line[x] = qRgb((x / 24 + n) & 255, (y / 16 + n) & 255, ((x + y) / 40 + n) & 255);
        }
    }
    image.save(path, "JPEG", 90);
}

// A detailed drawing: a sheet of 400 signs, each with gradients, a clip path and text.
void writeDrawing(const QString& path)
{
    QString svg = QStringLiteral("<svg xmlns='http://www.w3.org/2000/svg' width='2000' "
                                 "height='2000' viewBox='0 0 2000 2000'><defs>"
                                 "<radialGradient id='r'><stop offset='0' stop-color='#f44'/>"
                                 "<stop offset='1' stop-color='#a00'/></radialGradient>"
                                 "<linearGradient id='b' x2='0' y2='1'><stop offset='0' "
                                 "stop-color='#36d'/><stop offset='1' stop-color='#03a'/>"
                                 "</linearGradient></defs>");
    for (int n = 0; n < 400; ++n) {
        const int x = (n % 20) * 100;
        const int y = (n / 20) * 100;
        svg += QStringLiteral("<clipPath id='c%1'><circle cx='%2' cy='%3' r='44'/></clipPath>"
                              "<g clip-path='url(#c%1)'><rect x='%4' y='%5' width='100' "
                              "height='100' fill='url(#b)'/><path d='M%2 %6 L%7 %8 L%9 %8 Z' "
                              "fill='url(#r)' stroke='#fff' stroke-width='3'/></g>"
                              "<text x='%2' y='%10' font-family='Liberation Sans' "
                              "font-size='14' text-anchor='middle' fill='#fff'>%1</text>")
                   .arg(n)
                   .arg(x + 50)
                   .arg(y + 50)
                   .arg(x)
                   .arg(y)
                   .arg(y + 14)
                   .arg(x + 86)
                   .arg(y + 80)
                   .arg(x + 14)
                   .arg(y + 94);
    }
    svg += QStringLiteral("</svg>");
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(svg.toUtf8());
}

// tur names a picture in each line; tur-plain is the same game without the names. Every
// question's photo is a link of its own to one file (the decoder reads each in full).
void makePictures(const QString& folder)
{
    QDir dir(folder);
    dir.mkpath(QStringLiteral("pictures"));
    writePhoto(dir.filePath(QStringLiteral("pictures/photo.jpg")));
    writeDrawing(dir.filePath(QStringLiteral("pictures/drawing.svg")));
    QFile tur(dir.filePath(QStringLiteral("tur")));
    QFile plain(dir.filePath(QStringLiteral("tur-plain")));
    tur.open(QIODevice::WriteOnly);
    plain.open(QIODevice::WriteOnly);
    for (int n = 1; n <= kQuestions; ++n) {
        const QString photo = QStringLiteral("pictures/photo-%1.jpg").arg(n);
        const QString drawing = QStringLiteral("pictures/drawing-%1.svg").arg(n);
        QFile::link(QStringLiteral("photo.jpg"), dir.filePath(photo));
        QFile::link(QStringLiteral("drawing.svg"), dir.filePath(drawing));
        const QString question = QStringLiteral("Что изображено на снимке %1?").arg(n);
        const QString answer = QStringLiteral("Перекрёсток %1").arg(n);
        plain.write((question + "\n" + answer + "\n").toUtf8());
        tur.write((question + " [" + photo + "]\n" + answer + " [" + drawing + "]\n").toUtf8());
    }
}

// Clicks the button and returns the milliseconds to the frame that follows.
double clickToFrame(Form1& board, control::Name button)
{
    BoardWindow* window = board.controls().window();
    FrameWatch watch(window);
    watch.clock.start();
    board.controls().click(button);
    while (!watch.framed && watch.clock.elapsed() < 2000)
        QApplication::processEvents(QEventLoop::AllEvents);
    return watch.framed ? double(watch.atNs) / 1e6 : 2000.0;
}

// Waits, as a host does between questions, until the pictures prepared ahead are ready (at
// most 5 s).
void waitForPictures(Form1& board)
{
    QElapsedTimer waited;
    waited.start();
    while (!board.pictures().shelf().settled() && waited.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
}

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

long peakKib()
{
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && qstrcmp(argv[2], "make") == 0) {
        QCoreApplication app(argc, argv);
        makePictures(QString::fromLocal8Bit(argv[1]));
        return 0;
    }
    if (argc != 3)
        return 2;
    const bool pictures = qstrcmp(argv[2], "pictures") == 0;
    QApplication app(argc, argv);
    setUpApplication(app);
    QDir::setCurrent(QString::fromLocal8Bit(argv[1]));
    // The plain game in a folder of its own, where its file is named tur as well.
    if (!pictures) {
        QDir().mkpath(QStringLiteral("plain"));
        QFile::remove(QStringLiteral("plain/tur"));
        QFile::copy(QStringLiteral("tur-plain"), QStringLiteral("plain/tur"));
        QDir::setCurrent(QStringLiteral("plain"));
    }
    if (Модуль1::LoadQuestions())
        return 1;
    SilentSound sound;
    Form1 board(sound);
    board.Show();
    BoardWindow* window = board.controls().window();
    // The board as full screen on a 1920x1080 projector gives it (no window manager here).
    window->setGeometry(0, 0, 1920, 1080);
    settle(window);
    std::vector<double> clicks, answers;
    int notReady = 0;

    for (int n = 0; n < kQuestions; ++n) {
        if (n > 0 && n % Form1::kRoundSize == 0)
            board.controls().click(control::nextRound);
        waitForPictures(board);
        const int slot = n + 1;
        const bool ready = board.pictures().shelf().image({slot, PictureSide::Question});
        clicks.push_back(clickToFrame(board, control::kNumbers[n % Form1::kRoundSize]));
        if (pictures && !ready)
            ++notReady;
        for (int tick = 0; tick < 6; ++tick)
            board.Timer1_Timer();
        waitForPictures(board);
        answers.push_back(clickToFrame(board, control::showAnswer));
        board.controls().click(control::judgeTeam1);
        QApplication::processEvents();
    }
    std::printf("%.3f %.3f %.3f %.3f %d %ld\n", median(clicks),
                *std::max_element(clicks.begin(), clicks.end()), median(answers),
                *std::max_element(answers.begin(), answers.end()), notReady, peakKib());
    return 0;
}
