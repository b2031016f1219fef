#include "questions/picture_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString systemReason(int err) { return QString::fromLocal8Bit(std::strerror(err)); }

bool isAbsoluteName(const QString& name)
{
    // "/x", "\x", and a Windows drive "C:..." all name a place outside the folder.
    return name.startsWith(u'/') || name.startsWith(u'\\') ||
           (name.size() >= 2 && name[1] == u':' && name[0].isLetter());
}

// A name written on Windows may part its folders with backslashes.
QStringList partsOf(const QString& name)
{
    QString slashed = name;
    slashed.replace(u'\\', u'/');
    return slashed.split(u'/', Qt::SkipEmptyParts);
}

PictureFailure outside(const QString& why) { return {PictureFault::Outside, why}; }

// Reads a regular file of at most kMaxPictureBytes; `path` has no links in it, and one put
// there since is not followed.
std::variant<QByteArray, PictureFailure> readWhole(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        const int err = errno;
        if (err == ENOENT)
            return PictureFailure{PictureFault::Missing, {}};
        if (err == ELOOP)
            return outside(QStringLiteral("ссылка"));
        if (err == ENXIO || err == ENODEV)
            return PictureFailure{PictureFault::NotAFile, {}};
        return PictureFailure{PictureFault::Unreadable, systemReason(err)};
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return PictureFailure{PictureFault::NotAFile, {}};
    }
    if (st.st_size > kMaxPictureBytes) {
        ::close(fd);
        return PictureFailure{PictureFault::TooLarge, QString::number(st.st_size)};
    }
    QByteArray bytes(qsizetype(st.st_size), Qt::Uninitialized);
    qsizetype got = 0;
    // The file may grow while it is read; what is read is what it held at fstat.
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + got, std::size_t(bytes.size() - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int err = errno;
            ::close(fd);
            return PictureFailure{PictureFault::Unreadable, systemReason(err)};
        }
        if (n == 0)
            break;
        got += n;
    }
    ::close(fd);
    bytes.truncate(got);
    return bytes;
}

} // namespace

std::optional<PictureKind> kindOfName(const QString& name)
{
    const QString lower = name.toLower();
    if (lower.endsWith(QLatin1String(".png")))
        return PictureKind::Png;
    if (lower.endsWith(QLatin1String(".jpg")) || lower.endsWith(QLatin1String(".jpeg")))
        return PictureKind::Jpeg;
    if (lower.endsWith(QLatin1String(".svg")))
        return PictureKind::Svg;
    if (lower.endsWith(QLatin1String(".webp")))
        return PictureKind::Webp;
    return std::nullopt;
}

std::optional<PictureKind> kindOfContent(const QByteArray& bytes)
{
    if (bytes.startsWith("\x89PNG\r\n\x1a\n"))
        return PictureKind::Png;
    if (bytes.startsWith("\xff\xd8\xff"))
        return PictureKind::Jpeg;
    if (bytes.size() >= 12 && bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WEBP")
        return PictureKind::Webp;
    // An SVG is XML text: after a byte-order mark and blanks, a declaration, a comment, a
    // doctype or the svg element itself, and an svg element early on.
    QByteArray head = bytes.left(4096);
    if (head.startsWith("\xef\xbb\xbf"))
        head.remove(0, 3);
    head = head.trimmed();
    if (head.startsWith("<") && head.contains("<svg"))
        return PictureKind::Svg;
    return std::nullopt;
}

std::variant<QString, PictureFailure> resolvePicture(const QString& folder, const QString& name)
{
    if (isAbsoluteName(name))
        return outside(QStringLiteral("полный путь"));
    const QStringList parts = partsOf(name);
    if (parts.contains(QStringLiteral("..")))
        return outside(QStringLiteral(".."));
    if (parts.isEmpty())
        return PictureFailure{PictureFault::Missing, {}};
    const QString root = QFileInfo(folder).canonicalFilePath();
    const QString written = QDir(folder).filePath(parts.join(u'/'));
    const QFileInfo info(written);
    const QString real = info.canonicalFilePath();
    if (root.isEmpty() || real.isEmpty())
        return PictureFailure{info.isSymLink() ? PictureFault::Outside : PictureFault::Missing,
                              info.isSymLink() ? QStringLiteral("ссылка в никуда") : QString()};
    if (!real.startsWith(root + u'/'))
        return outside(QStringLiteral("ссылка"));
    return real;
}

std::optional<QString> pictureNameFor(const QString& folder, const QString& path)
{
    const QString name = QDir(folder).relativeFilePath(QDir::cleanPath(path));
    if (name.startsWith(QLatin1String("../")) || name == QLatin1String("..") ||
        QDir::isAbsolutePath(name))
        return std::nullopt;
    return name;
}

PictureRead readPictureFile(const QString& folder, const QString& name)
{
    const std::optional<PictureKind> said = kindOfName(name);
    if (!said)
        return PictureFailure{PictureFault::WrongKind, {}};
    std::variant<QString, PictureFailure> path = resolvePicture(folder, name);
    if (auto* failure = std::get_if<PictureFailure>(&path))
        return *failure;
    std::variant<QByteArray, PictureFailure> read = readWhole(std::get<QString>(path));
    if (auto* failure = std::get_if<PictureFailure>(&read))
        return *failure;
    QByteArray& bytes = std::get<QByteArray>(read);
    if (bytes.isEmpty())
        return PictureFailure{PictureFault::Empty, {}};
    const std::optional<PictureKind> found = kindOfContent(bytes);
    if (found != said)
        return PictureFailure{PictureFault::WrongKind, {}};
    return PictureFile{std::move(bytes), *said};
}

QString describePictureFailure(const PictureFailure& failure, const QString& name)
{
    const QString detail =
        failure.detail.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(failure.detail);
    switch (failure.fault) {
    case PictureFault::Outside:
        return QStringLiteral("картинка «%1» лежит вне папки файла вопросов%2; берутся только "
                              "файлы из этой папки и папок в ней")
            .arg(name, detail);
    case PictureFault::Missing: return QStringLiteral("картинка «%1» не найдена").arg(name);
    case PictureFault::NotAFile:
        return QStringLiteral("«%1» — не обычный файл (папка, канал или устройство)").arg(name);
    case PictureFault::Unreadable:
        return QStringLiteral("картинку «%1» не удаётся прочесть%2").arg(name, detail);
    case PictureFault::Empty: return QStringLiteral("файл картинки «%1» пуст").arg(name);
    case PictureFault::TooLarge:
        return QStringLiteral("файл картинки «%1» слишком велик: больше %2 МБ")
            .arg(name, QString::number(kMaxPictureBytes >> 20));
    case PictureFault::WrongKind:
        return QStringLiteral("файл «%1» — не картинка того вида, что говорит его имя "
                              "(PNG, JPEG, SVG, WebP)")
            .arg(name);
    case PictureFault::Undecodable:
        return QStringLiteral("картинка «%1» повреждена или обрезана%2").arg(name, detail);
    case PictureFault::TooManyPixels:
        return QStringLiteral("картинка «%1» слишком велика%2: табло показывает картинки не "
                              "больше чем в 64 миллиона точек")
            .arg(name, detail);
    case PictureFault::SvgEntities:
        return QStringLiteral("в картинке SVG «%1» объявлены сущности XML (<!ENTITY>); такие "
                              "картинки не показываются")
            .arg(name);
    case PictureFault::SvgExternal:
        return QStringLiteral("картинка SVG «%1» ссылается на другой файл или в сеть%2; такие "
                              "картинки не показываются")
            .arg(name, detail);
    }
    return {};
}
