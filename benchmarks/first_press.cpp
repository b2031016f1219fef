// The first press right after start: the real program's start (Модуль1::Main, with the
// arguments given) on a tur whose question 1 names a 24-megapixel JPEG, number 1 clicked the
// moment the board's first frame has been sent, and the frame that shows its picture waited
// for. Times are taken inside the program, on the monotonic clock.
//
// Usage: bench_first_press FOLDER make        writes tur and the photo (ImageMagick) there
//        bench_first_press FOLDER [ARGS...]   starts the board in FOLDER with ARGS
// PRESS_AFTER_MS=N presses N ms after the first frame instead, as a host who sees the board
// appear and reaches for the key does.
// Prints: first_frame_ms press_to_picture_ms first_frame_to_ready_ms box_width box_height
// (first_frame_ms counted from main(); box is the picture's size as the board drew it).
#include "app/module1_main.h"
#include "board/board_canvas.h"
#include "board/board_window.h"
#include "names/control_names.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <vector>

namespace {

QElapsedTimer sinceMain;
qint64 firstFrameNs = -1;
qint64 pressNs = -1;

// Noise over a gradient, as a photo compresses: about 8 MB at quality 90, as a phone saves one.
bool makeGame(const QString& folder)
{
    QDir dir(folder);
    dir.mkpath(QStringLiteral("."));
    QProcess convert;
    convert.start(QStringLiteral("convert"),
                  {QStringLiteral("-size"), QStringLiteral("6000x4000"),
                   QStringLiteral("gradient:#d02090-#6040e0"), QStringLiteral("-attenuate"),
                   QStringLiteral("0.35"), QStringLiteral("+noise"), QStringLiteral("Gaussian"),
                   QStringLiteral("-quality"), QStringLiteral("90"),
                   dir.filePath(QStringLiteral("photo.jpg"))});
    if (!convert.waitForFinished(-1) || convert.exitCode() != 0)
        return false;
    QFile tur(dir.filePath(QStringLiteral("tur")));
    if (!tur.open(QIODevice::WriteOnly))
        return false;
    for (int n = 1; n <= 7; ++n)
        tur.write(QStringLiteral("Что изображено на снимке %1? %2\nПерекрёсток %1\n")
                      .arg(n)
                      .arg(n == 1 ? QStringLiteral("[photo.jpg]") : QString())
                      .toUtf8());
    return true;
}

// Watches the whole application for the board's first paint, clicks number 1 once that frame
// is sent, and ends the program at the first frame that shows a question picture.
class PressWatch : public QObject {
  protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* window = qobject_cast<BoardWindow*>(watched);
        if (!window)
            return false;
        if (event->type() == QEvent::Paint && firstFrameNs < 0) {
            firstFrameNs = sinceMain.nsecsElapsed();
            // The frame is sent once its paint returns, and what waits for the first frame is
            // posted then (this filter sees the paint before the board's own): the press comes
            // after both, as a real one would.
            QTimer::singleShot(0, window, [window] {
                QTimer::singleShot(qEnvironmentVariableIntValue("PRESS_AFTER_MS"), window,
                                   [window] {
                                       pressNs = sinceMain.nsecsElapsed();
                                       window->button(control::number1)->click();
                                   });
            });
            return false;
        }
        if (event->type() != QEvent::UpdateRequest || pressNs < 0)
            return false;
        static_cast<QObject*>(window)->event(event);
        if (window->canvas()->showsQuestionPicture()) {
            const qint64 now = sinceMain.nsecsElapsed();
            const QSize box = window->canvas()->pictureBox();
            std::printf("%.3f %.3f %.3f %d %d\n", double(firstFrameNs) / 1e6,
                        double(now - pressNs) / 1e6, double(now - firstFrameNs) / 1e6, box.width(),
                        box.height());
            std::fflush(stdout);
            window->removeEventFilter(this);
            qApp->removeEventFilter(this);
            QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        }
        return true;
    }
};

void watchPresses() { qApp->installEventFilter(new PressWatch); }

Q_COREAPP_STARTUP_FUNCTION(watchPresses)

} // namespace

int main(int argc, char** argv)
{
    sinceMain.start();
    if (argc < 2)
        return 2;
    if (argc == 3 && qstrcmp(argv[2], "make") == 0) {
        QCoreApplication app(argc, argv);
        return makeGame(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
    }
    if (!QDir::setCurrent(QString::fromLocal8Bit(argv[1])))
        return 2;
    // The board's own command line: the program's name and what follows the folder.
    std::vector<char*> args{argv[0]};
    for (int n = 2; n < argc; ++n)
        args.push_back(argv[n]);
    args.push_back(nullptr);
    int count = int(args.size()) - 1;
    return Модуль1::Main(count, args.data());
}
