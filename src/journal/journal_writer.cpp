#include "journal/journal_writer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

QString systemReason() { return QString::fromLocal8Bit(std::strerror(errno)); }

// The folder entry of a new file survives a power cut only once its folder is synced.
bool syncFolder(const QString& folder)
{
    const int fd =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

} // namespace

JournalWriter::JournalWriter(QString path, QByteArray opening, Warn warn)
    : path_(std::move(path)), pending_(std::move(opening)), warn_(std::move(warn))
{
}

JournalWriter::JournalWriter(QString path, qint64 wholeBytes, Warn warn)
    : path_(std::move(path)), carryOnAt_(wholeBytes), warn_(std::move(warn))
{
}

JournalWriter::~JournalWriter()
{
    if (fd_ >= 0)
        ::close(fd_);
}

void JournalWriter::fail(const QString& reason)
{
    failed_ = true;
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    warn_(QStringLiteral("журнал игры не удаётся записать (%1: %2); эта игра не будет сохранена.")
              .arg(path_, reason));
}

bool JournalWriter::open()
{
    const bool fresh = carryOnAt_ < 0;
    const QString folder = QFileInfo(path_).absolutePath();
    if (fresh && !QDir().mkpath(folder)) {
        fail(QStringLiteral("не удаётся создать папку %1").arg(folder));
        return false;
    }
    const int flags = O_WRONLY | O_APPEND | O_CLOEXEC | (fresh ? O_CREAT | O_EXCL : 0);
    fd_ = ::open(QFile::encodeName(path_).constData(), flags, 0644);
    if (fd_ < 0) {
        fail(systemReason());
        return false;
    }
    if (!fresh && ::ftruncate(fd_, carryOnAt_) != 0) {
        fail(systemReason());
        return false;
    }
    if (fresh && (!writeAll(pending_) || !syncFolder(folder))) {
        if (!failed_)
            fail(systemReason());
        return false;
    }
    pending_.clear();
    return true;
}

bool JournalWriter::writeAll(const QByteArray& bytes)
{
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd_, data, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            fail(written < 0 ? systemReason() : QStringLiteral("запись не удалась"));
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

bool JournalWriter::append(const QByteArray& line)
{
    if (failed_ || (fd_ < 0 && !open()))
        return false;
    if (!writeAll(line))
        return false;
    if (::fsync(fd_) != 0) {
        fail(systemReason());
        return false;
    }
    return true;
}
