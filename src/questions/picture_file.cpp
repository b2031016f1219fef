#include "questions/picture_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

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
    return OpenedPicture{fd, PictureKind::Png, path, qint64(st.st_size), modified};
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

namespace {

// The start of an XML text as characters, its byte-order mark left out: UTF-32 and UTF-16
// known by their mark, or without one by the zero bytes around the "<" of a first element or
// the "<?" of a declaration, as an XML reader knows them; anything else read as UTF-8.
QString xmlHead(const QByteArray& head)
{
    struct Encoding {
        const char* start;
        int size;
        QStringConverter::Encoding encoding;
    };
    static constexpr Encoding kEncodings[] = {
        {"\x00\x00\xfe\xff", 4, QStringConverter::Utf32BE},
        {"\xff\xfe\x00\x00", 4, QStringConverter::Utf32LE},
        {"\x00\x00\x00<", 4, QStringConverter::Utf32BE},
        {"<\x00\x00\x00", 4, QStringConverter::Utf32LE},
        {"\xfe\xff", 2, QStringConverter::Utf16BE},
        {"\xff\xfe", 2, QStringConverter::Utf16LE},
        {"\x00<\x00?", 4, QStringConverter::Utf16BE},
        {"<\x00?\x00", 4, QStringConverter::Utf16LE},
    };
    QStringConverter::Encoding encoding = QStringConverter::Utf8;
    for (const Encoding& each : kEncodings)
        if (head.startsWith(QByteArrayView(each.start, each.size))) {
            encoding = each.encoding;
            break;
        }
    QStringDecoder decoder(encoding);
    QString text = decoder.decode(head);
    if (text.startsWith(QChar(0xfeff)))
        text.remove(0, 1);
    return text;
}

} // namespace

std::optional<PictureKind> kindOfContent(const QByteArray& bytes)
{
    if (bytes.startsWith("\x89PNG\r\n\x1a\n"))
        return PictureKind::Png;
    if (bytes.startsWith("\xff\xd8\xff"))
        return PictureKind::Jpeg;
    if (bytes.size() >= 12 && bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WEBP")
        return PictureKind::Webp;
    // An SVG is XML text: after a byte-order mark and blanks, a declaration, a comment, a
    // doctype or the svg element itself, and an svg element early on; in UTF-8, or in UTF-16
    // or UTF-32 as its byte-order mark or its first characters say.
    const QString head = xmlHead(bytes.left(4096)).trimmed();
    if (head.startsWith(u'<') && head.contains(QLatin1String("<svg")))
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

std::variant<OpenedPicture, PictureFailure> openPicture(const QString& folder, const QString& name)
{
    const std::optional<PictureKind> said = kindOfName(name);
    if (!said)
        return PictureFailure{PictureFault::WrongKind, {}};
    std::variant<QString, PictureFailure> path = resolvePicture(folder, name);
    if (auto* failure = std::get_if<PictureFailure>(&path))
        return *failure;
    std::variant<OpenedPicture, PictureFailure> opened = openRegular(std::get<QString>(path));
    if (auto* picture = std::get_if<OpenedPicture>(&opened))
        picture->kind = *said;
    return opened;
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
