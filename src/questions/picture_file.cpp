#include "questions/picture_file.h"

#include "questions/svg_links.h"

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

// Each kind with the name of its decoder (Qt's image format, and the kind's name between the
// board and its picture child), the name the host knows it by, and the endings of its files.
struct KindSpelling {
    PictureKind kind;
    const char* format;
    const char* shown;
    const char* endings;
};

constexpr KindSpelling kKinds[] = {
    {PictureKind::Png, "png", "PNG", ".png .apng"},
    // .jfif and .jpe are what Windows' browsers save JPEG photos as.
    {PictureKind::Jpeg, "jpeg", "JPEG", ".jpg .jpeg .jpe .jfif .pjpeg .pjp"},
    {PictureKind::Svg, "svg", "SVG", ".svg"},
    {PictureKind::Svgz, "svgz", "SVGZ", ".svgz .svg.gz"},
    {PictureKind::Webp, "webp", "WebP", ".webp"},
    {PictureKind::Gif, "gif", "GIF", ".gif"},
    {PictureKind::Bmp, "bmp", "BMP", ".bmp .dib"},
    {PictureKind::Tiff, "tiff", "TIFF", ".tif .tiff"},
    {PictureKind::Heif, "heif", "HEIC", ".heic .heif .hif"},
    {PictureKind::Avif, "avif", "AVIF", ".avif"},
};

const KindSpelling& spellingOf(PictureKind kind)
{
    for (const KindSpelling& each : kKinds)
        if (each.kind == kind)
            return each;
    return kKinds[0];
}

// How much of a file its kind is told from.
constexpr qsizetype kHeadBytes = 4096;

quint32 bigEndian32(const QByteArray& bytes, qsizetype at)
{
    return quint32(quint8(bytes[at])) << 24 | quint32(quint8(bytes[at + 1])) << 16 |
           quint32(quint8(bytes[at + 2])) << 8 | quint32(quint8(bytes[at + 3]));
}

// A Windows bitmap: "BM", then the size of its info header, one of those Windows wrote.
bool isBitmap(const QByteArray& bytes)
{
    if (bytes.size() < 18 || !bytes.startsWith("BM"))
        return false;
    const quint32 header = quint32(quint8(bytes[14])) | quint32(quint8(bytes[15])) << 8 |
                           quint32(quint8(bytes[16])) << 16 | quint32(quint8(bytes[17])) << 24;
    return header == 12 || header == 40 || header == 52 || header == 56 || header == 64 ||
           header == 108 || header == 124;
}

// HEIF and AVIF are boxes of the ISO media file format, their first one "ftyp" with the brands
// of the file: an AV1 brand makes it AVIF, a HEVC or image brand HEIF.
std::optional<PictureKind> kindOfBoxed(const QByteArray& bytes)
{
    if (bytes.size() < 16 || bytes.mid(4, 4) != "ftyp")
        return std::nullopt;
    const qsizetype end = std::min<qsizetype>(bigEndian32(bytes, 0), bytes.size());
    QList<QByteArray> brands{bytes.mid(8, 4)};
    for (qsizetype at = 16; at + 4 <= end; at += 4)
        brands << bytes.mid(at, 4);
    const auto any = [&](std::initializer_list<const char*> wanted) {
        for (const char* brand : wanted)
            if (brands.contains(brand))
                return true;
        return false;
    };
    if (any({"avif", "avis"}))
        return PictureKind::Avif;
    if (any({"heic", "heix", "heim", "heis", "hevc", "hevx", "mif1", "msf1"}))
        return PictureKind::Heif;
    return std::nullopt;
}

PictureFailure outside(const QString& why) { return {PictureFault::Outside, why}; }

// Opens a regular file of at most kMaxPictureBytes; `path` has no links in it, and one put
// there since is not followed.
std::variant<OpenedPicture, PictureFailure> openRegular(const QString& path)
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
    if (st.st_size == 0) {
        ::close(fd);
        return PictureFailure{PictureFault::Empty, {}};
    }
    // Reading from here on waits for the disk as a regular file does.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    const qint64 modified = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return OpenedPicture{fd,   PictureKind::Png,   PictureKind::Png,
                         path, qint64(st.st_size), modified};
}

} // namespace

std::optional<PictureKind> kindOfName(const QString& name)
{
    const QString lower = name.toLower();
    for (const KindSpelling& each : kKinds)
        for (const QString& ending : QString::fromLatin1(each.endings).split(u' '))
            if (lower.endsWith(ending))
                return each.kind;
    return std::nullopt;
}

QString kindName(PictureKind kind) { return QString::fromLatin1(spellingOf(kind).shown); }

QByteArray formatOf(PictureKind kind) { return spellingOf(kind).format; }

QStringList pictureEndings()
{
    QStringList endings;
    for (const KindSpelling& each : kKinds)
        endings += QString::fromLatin1(each.endings).split(u' ');
    return endings;
}

QString endingOf(PictureKind kind)
{
    return QString::fromLatin1(spellingOf(kind).endings).section(u' ', 0, 0);
}

std::optional<PictureKind> kindOfFormat(const QString& format)
{
    for (const KindSpelling& each : kKinds)
        if (format == QLatin1String(each.format))
            return each.kind;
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
    if (bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a"))
        return PictureKind::Gif;
    if (bytes.startsWith("II*\0") || bytes.startsWith(QByteArray("MM\0*", 4)))
        return PictureKind::Tiff;
    if (isBitmap(bytes))
        return PictureKind::Bmp;
    if (std::optional<PictureKind> boxed = kindOfBoxed(bytes))
        return boxed;
    if (bytes.startsWith("\x1f\x8b\x08"))
        return PictureKind::Svgz;
    // An SVG is XML text: after a byte-order mark and blanks, a declaration, a comment, a
    // doctype or the svg element itself, and an svg element early on.
    QByteArray head = bytes.left(kHeadBytes);
    if (head.startsWith("\xef\xbb\xbf"))
        head.remove(0, 3);
    head = head.trimmed();
    if (head.startsWith("<") && head.contains("<svg"))
        return PictureKind::Svg;
    return std::nullopt;
}

std::optional<PictureKind> kindOfFile(int fd)
{
    QByteArray head(kHeadBytes, Qt::Uninitialized);
    ssize_t n = -1;
    do
        n = ::pread(fd, head.data(), std::size_t(head.size()), 0);
    while (n < 0 && errno == EINTR);
    if (n <= 0)
        return std::nullopt;
    head.truncate(n);
    return kindOfContent(head);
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

std::variant<OpenedPicture, PictureFailure> openPicture(const QString& folder, const QString& name)
{
    const std::optional<PictureKind> said = kindOfName(name);
    if (!said)
        return PictureFailure{PictureFault::WrongKind, {}};
    std::variant<QString, PictureFailure> path = resolvePicture(folder, name);
    if (auto* failure = std::get_if<PictureFailure>(&path))
        return *failure;
    std::variant<OpenedPicture, PictureFailure> opened = openRegular(std::get<QString>(path));
    // A picture is shown as the kind it is: a WebP saved as .jpg is still a picture.
    if (auto* picture = std::get_if<OpenedPicture>(&opened)) {
        picture->named = *said;
        picture->kind = kindOfFile(picture->fd).value_or(*said);
        inlineLinkedPictures(*picture, folder);
    }
    return opened;
}

std::optional<PictureKind> misnamedKind(const QString& folder, const QString& name)
{
    std::variant<OpenedPicture, PictureFailure> opened = openPicture(folder, name);
    const auto* picture = std::get_if<OpenedPicture>(&opened);
    if (!picture)
        return std::nullopt;
    ::close(picture->fd);
    if (picture->kind == picture->named)
        return std::nullopt;
    return picture->kind;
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
    case PictureFault::DecodingEnded:
        return QStringLiteral("не удалось показать картинку: «%1», %2").arg(name, failure.detail);
    }
    return {};
}
