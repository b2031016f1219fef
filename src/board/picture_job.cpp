/*
 * Runs one child process for a picture and turns its output into an image, an animation or a
 * failure. The constructor starts the child, read() gathers its output in reply_, and ended()
 * decodes that or words the failure. The time limit and the size limit only set a flag and kill
 * the child, so their outcome is also told by ended(); a child that never starts goes through
 * failedToStart() instead. Each way leads to finish(), where over_ lets done_ be called once at
 * most.
 */
#include "board/picture_job.h"

#include "board/picture_program.h"
#include "questions/picture_wire.h"

#include <csignal>
#include <cstring>
#include <linux/close_range.h>
#include <optional>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

PictureFailure endedWith(const QString& why) { return {PictureFault::DecodingEnded, why}; }

QImage::Format formatOf(const picture_wire::Pixels& pixels)
{
    return pixels.alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
}

QImage imageOf(const picture_wire::Pixels& pixels)
{
    QImage image(pixels.size, formatOf(pixels));
    // QImage is null when its memory could not be had; pictureOf() turns that into no picture.
    if (image.isNull())
        return image;
    // Four bytes to a pixel with no padding between rows: at a width of 800 a row is 3200 bytes
    // and row 2 starts at byte 6400.
    const qsizetype row = qsizetype(pixels.size.width()) * 4;
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(image.scanLine(y), pixels.words.constData() + row * y, std::size_t(row));
    return image;
}

// An animation's frame read where it lies in the answer, which the frame keeps: the frames
// of an animation may take 64 MB, and are not copied.
QImage frameOf(const picture_wire::Pixels& pixels, int frame)
{
    const int width = pixels.size.width();
    const qsizetype bytes = qsizetype(width) * 4 * pixels.size.height();
    // This QByteArray shares the answer's data instead of copying it, and each frame holds one of
    // its own. The cleanup function deletes it with the last copy of the image, so frames may
    // outlive the job and each other. At 100 by 50 a frame takes 20000 bytes, so frame 2 starts at
    // byte 40000.
    auto* kept = new QByteArray(pixels.words);
    return QImage(
        reinterpret_cast<const uchar*>(kept->constData() + bytes * frame), width,
        pixels.size.height(), qsizetype(width) * 4, formatOf(pixels),
        [](void* words) { delete static_cast<QByteArray*>(words); }, kept);
}

// The picture the pixels are, or none when the board has no memory for it.
std::optional<DecodedPicture> pictureOf(const picture_wire::Pixels& pixels)
{
    // No delays means a still picture.
    if (pixels.delays.empty()) {
        QImage image = imageOf(pixels);
        return image.isNull() ? std::nullopt : std::optional<DecodedPicture>(std::move(image));
    }
    PictureAnimation animation{{}, pixels.delays, pixels.plays};
    for (int frame = 0; frame < pixels.frames(); ++frame)
        animation.frames.push_back(frameOf(pixels, frame));
    return animation;
}

QString signalName(int number)
{
    // The name comes without its prefix, "SEGV" for SIGSEGV, and is null for a number that has
    // none, which is then shown as digits.
    const char* name = sigabbrev_np(number);
    return name ? QStringLiteral("SIG%1").arg(QString::fromLatin1(name)) : QString::number(number);
}

} // namespace

PictureJob::PictureJob(const OpenedPicture& opened, QSize box,
                       std::function<void(DecodedPicture)> done, QObject* parent)
    : QObject(parent), box_(box), done_(std::move(done))
{
    const int fd = opened.fd;
    process_.setProgram(picture_program::path());
    process_.setArguments(picture_wire::arguments(opened.kind, box));
    // Gives the child a plain standard input instead of a pipe from the board; the modifier below
    // then puts the picture's descriptor in its place.
    process_.setStandardInputFile(QProcess::nullDevice());
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // In the child, before its program starts: the picture is its input, it dies with the
    // board, and it inherits no other file of the board's.
    process_.setChildProcessModifier([fd] {
        ::dup2(fd, STDIN_FILENO);
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        ::syscall(SYS_close_range, 3U, ~0U, CLOSE_RANGE_CLOEXEC);
    });
    connect(&process_, &QProcess::readyReadStandardOutput, this, &PictureJob::read);
    connect(&process_, &QProcess::finished, this, &PictureJob::ended);
    connect(&process_, &QProcess::errorOccurred, this, &PictureJob::failedToStart);
    clock_.setSingleShot(true);
    connect(&clock_, &QTimer::timeout, this, [this] {
        // Set before the kill, so that ended() can tell this kill from one by the system.
        late_ = true;
        process_.kill();
    });
    clock_.start(kTimeLimitMs);
    process_.start();
    ::close(fd);
}

PictureJob::~PictureJob()
{
    // Set first, because waitForFinished() can emit finished() and so reach finish(), which must
    // not call done_ from a job that is going away.
    over_ = true;
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished();
    }
}

void PictureJob::read()
{
    reply_ += process_.readAllStandardOutput();
    // Bounds the memory a child can make the board use, by the most that an answer for this box
    // may take.
    if (reply_.size() > picture_wire::mostBytes(box_)) {
        oversized_ = true;
        process_.kill();
    }
}

void PictureJob::ended(int code, QProcess::ExitStatus status)
{
    // Takes what was still unread at the exit, so that the whole answer is decoded.
    reply_ += process_.readAllStandardOutput();
    // The two flags are tested before the exit status: a child killed by the board also ends with
    // SIGKILL and would be reported below as over its processor time.
    if (late_)
        return finish(
            endedWith(QStringLiteral("её разбор не закончился за %1 с").arg(kTimeLimitMs / 1000)));
    if (oversized_)
        return finish(endedWith(QStringLiteral("её разбор дал больше точек, чем просили")));
    // An answer that does not decode falls through to the last message, even with exit code 0.
    if (status == QProcess::NormalExit && code == 0)
        if (std::optional<picture_wire::Reply> reply =
                picture_wire::decode(std::move(reply_), box_)) {
            if (auto* failure = std::get_if<PictureFailure>(&*reply))
                return finish(*failure);
            std::optional<DecodedPicture> picture =
                pictureOf(std::get<picture_wire::Pixels>(*reply));
            if (!picture)
                return finish(endedWith(QStringLiteral("табло не хватило памяти для неё")));
            return finish(std::move(*picture));
        }
    // After a crash the code is the signal's number. The system sends SIGXCPU at the soft limit on
    // processor time and SIGKILL at the hard one.
    if (status == QProcess::CrashExit && (code == SIGXCPU || code == SIGKILL))
        return finish(endedWith(QStringLiteral("её разбор превысил предел времени процессора")));
    if (status == QProcess::CrashExit)
        return finish(endedWith(QStringLiteral("её разбор оборвался (%1)").arg(signalName(code))));
    finish(endedWith(QStringLiteral("её разбор закончился без ответа (код %1)").arg(code)));
}

void PictureJob::failedToStart(QProcess::ProcessError error)
{
    // Other errors, such as a crash, are followed by finished() and handled in ended(); a failed
    // start is not.
    if (error != QProcess::FailedToStart)
        return;
    // Told once the start is over, never from inside it: whoever started the job has it then.
    QMetaObject::invokeMethod(
        this,
        [this] {
            finish(endedWith(QStringLiteral("программа разбора картинок %1 не запускается")
                                 .arg(process_.program())));
        },
        Qt::QueuedConnection);
}

void PictureJob::finish(DecodedPicture picture)
{
    if (over_)
        return;
    // Set before done_ runs, so running() is already false inside the callback.
    over_ = true;
    clock_.stop();
    reply_.clear();
    done_(std::move(picture));
}
