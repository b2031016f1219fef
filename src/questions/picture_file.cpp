#include "questions/picture_file.h"

#include "questions/picture_lookup.h"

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

// Callers copy errno before a close() or another call can change it.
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
    // "znaki\5-19.svg" gives "znaki" and "5-19.svg"; doubled separators leave no empty part.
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
    return OpenedPicture{
        fd, PictureKind::Png, PictureKind::Png, path, qint64(st.st_size), modified, {}, {}};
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

QString pictureNamePatterns()
{
    QStringList patterns;
    for (const QString& ending : pictureEndings())
        patterns << QLatin1Char('*') + ending;
    return patterns.join(QLatin1Char(' '));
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
    // doctype or the svg element itself, and an svg element early on; in UTF-8, or in UTF-16
    // or UTF-32 as its byte-order mark or its first characters say.
    const QString head = xmlHead(bytes.left(4096)).trimmed();
    if (head.startsWith(u'<') && head.contains(QLatin1String("<svg")))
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

std::variant<ResolvedPicture, PictureFailure> resolvePicture(const QString& folder,
                                                             const QString& name)
{
    if (isAbsoluteName(name))
        return outside(QStringLiteral("полный путь"));
    const QStringList parts = partsOf(name);
    if (parts.contains(QStringLiteral("..")))
        return outside(QStringLiteral(".."));
    if (parts.isEmpty())
        return PictureFailure{PictureFault::Missing, {}};
    const NameLookup lookup = lookUpName(folder, parts);
    if (lookup.found == NameLookup::Found::None)
        return PictureFailure{PictureFault::Missing, {}};
    if (lookup.found == NameLookup::Found::Several)
        return PictureFailure{
            PictureFault::Ambiguous,
            QStringLiteral("«%1»").arg(lookup.candidates.join(QStringLiteral("», «")))};
    const QString root = QFileInfo(folder).canonicalFilePath();
    const QString written = QDir(folder).filePath(lookup.onDisk);
    const QFileInfo info(written);
    const QString real = info.canonicalFilePath();
    if (root.isEmpty() || real.isEmpty())
        return PictureFailure{info.isSymLink() ? PictureFault::Outside : PictureFault::Missing,
                              info.isSymLink() ? QStringLiteral("ссылка в никуда") : QString()};
    if (!real.startsWith(root + u'/'))
        return outside(QStringLiteral("ссылка"));
    return ResolvedPicture{real,
                           lookup.found == NameLookup::Found::Near ? lookup.onDisk : QString()};
}

bool namesAFile(const QString& folder, const QString& name)
{
    const std::variant<ResolvedPicture, PictureFailure> found = resolvePicture(folder, name);
    const auto* failure = std::get_if<PictureFailure>(&found);
    return !failure || failure->fault == PictureFault::Ambiguous;
}

std::optional<QString> pictureNameFor(const QString& folder, const QString& path)
{
    const QString name = QDir(folder).relativeFilePath(QDir::cleanPath(path));
    if (name.startsWith(QLatin1String("../")) || name == QLatin1String("..") ||
        QDir::isAbsolutePath(name))
        return std::nullopt;
    return name;
}

std::variant<OpenedPicture, PictureFailure> openPictureFile(const QString& folder,
                                                            const QString& name)
{
    const std::optional<PictureKind> said = kindOfName(name);
    if (!said)
        return PictureFailure{PictureFault::NotShown, {}};
    std::variant<ResolvedPicture, PictureFailure> path = resolvePicture(folder, name);
    if (auto* failure = std::get_if<PictureFailure>(&path))
        return *failure;
    std::variant<OpenedPicture, PictureFailure> opened =
        openRegular(std::get<ResolvedPicture>(path).path);
    // A picture is shown as the kind it is: a WebP saved as .jpg is still a picture.
    if (auto* picture = std::get_if<OpenedPicture>(&opened)) {
        picture->named = *said;
        picture->kind = kindOfFile(picture->fd).value_or(*said);
        picture->onDisk = std::get<ResolvedPicture>(path).onDisk;
    }
    return opened;
}

std::optional<PictureKind> misnamedKind(const QString& folder, const QString& name)
{
    std::variant<OpenedPicture, PictureFailure> opened = openPictureFile(folder, name);
    const auto* picture = std::get_if<OpenedPicture>(&opened);
    if (!picture)
        return std::nullopt;
    ::close(picture->fd);
    if (picture->kind == picture->named)
        return std::nullopt;
    return picture->kind;
}

namespace {

// The kinds of picture the board shows, as a host names them.
QString shownKinds()
{
    QStringList names;
    for (const KindSpelling& each : kKinds)
        if (!names.contains(QString::fromLatin1(each.shown)))
            names << QString::fromLatin1(each.shown);
    return names.join(QStringLiteral(", "));
}

// What is wrong, with %1 for the name and %2 for the detail, and what the host can do about
// it, in the words of the programs a host has at hand. A detail is put in brackets after what
// it explains unless the wording places it itself. The mark is what a row of the editor's
// table says of it in a few words.
struct Wording {
    PictureFault fault;
    const char* mark;
    const char* what;
    const char* advice;
    bool bareDetail = false;
};

constexpr Wording kWordings[] = {
    {PictureFault::Outside, "картинка вне папки",
     "картинка «%1» лежит вне папки файла вопросов%2; берутся только "
     "файлы из этой папки и папок в ней",
     "Скопируйте картинку в папку с файлом вопросов (или в папку внутри неё) и напишите в "
     "скобках имя от этой папки, например [znaki/stop.png]."},
    {PictureFault::Missing, "нет картинки", "картинка «%1» не найдена",
     "Проверьте имя в скобках и положите файл в папку с файлом вопросов; имя пишется от этой "
     "папки, например [znaki/stop.png]."},
    {PictureFault::NotAFile, "не файл картинки",
     "«%1» — не обычный файл (папка, канал или устройство)",
     "Напишите в скобках имя самого файла картинки, например [znaki/stop.png]."},
    {PictureFault::Unreadable, "картинка не читается", "картинку «%1» не удаётся прочесть%2",
     "Проверьте, что файл можно открыть, или скопируйте его в папку игры заново."},
    {PictureFault::Empty, "пустой файл картинки", "файл картинки «%1» пуст",
     "Сохраните картинку в этот файл заново из программы, в которой она сделана."},
    {PictureFault::TooLarge, "файл картинки велик",
     "файл картинки «%1» слишком велик: больше %3 МБ",
     "Уменьшите картинку в графическом редакторе до размера экрана и сохраните её как JPEG."},
    {PictureFault::WrongKind, "не тот вид картинки",
     "файл «%1» — не картинка того вида, что говорит его имя (%4)",
     "Откройте его в графическом редакторе и сохраните как PNG или JPEG."},
    {PictureFault::Undecodable, "картинка повреждена", "картинка «%1» повреждена или обрезана%2",
     "Откройте её в графическом редакторе и сохраните как PNG заново или возьмите исходный "
     "файл ещё раз."},
    {PictureFault::TooManyPixels, "картинка велика",
     "картинка «%1» слишком велика%2: табло показывает картинки не "
     "больше чем в 64 миллиона точек",
     "Уменьшите её в графическом редакторе, например до 1920 × 1080 точек, и сохраните."},
    {PictureFault::SvgEntities, "SVG с сущностями",
     "в картинке SVG «%1» объявлены сущности XML (<!ENTITY>); такие "
     "картинки не показываются",
     "Сохраните её в Inkscape как «Простой SVG» или экспортируйте в PNG."},
    {PictureFault::SvgExternal, "SVG со ссылками",
     "картинка SVG «%1» ссылается на другой файл или в сеть%2; такие "
     "картинки не показываются",
     "Встройте изображения в рисунок (в Inkscape: Расширения → Изображения → Внедрить "
     "изображения) или экспортируйте его в PNG."},
    {PictureFault::DecodingEnded, "картинка не показана", "не удалось показать картинку: «%1», %2",
     "Сохраните её в графическом редакторе как PNG или JPEG поменьше.", true},
    {PictureFault::NotShown, "не картинка", "«%1» — не картинка, которую табло показывает (%4)",
     "Сохраните картинку, кадр видео или страницу документа как PNG и напишите в скобках имя "
     "этого файла."},
    {PictureFault::Ambiguous, "несколько похожих файлов",
     "картинка «%1» не найдена, а похожих имён несколько: %2",
     "Переименуйте файл так, чтобы его имя совпадало с написанным в скобках буква в букву, "
     "или исправьте имя в скобках.",
     true},
};

// %1 to %4 replaced in one pass, so that what a name holds is never taken for a place.
QString filled(const QString& pattern, const QString (&fills)[4])
{
    QString out;
    for (qsizetype k = 0; k < pattern.size(); ++k) {
        const int place = k + 1 < pattern.size() ? pattern[k + 1].digitValue() : -1;
        if (pattern[k] == u'%' && place >= 1 && place <= 4) {
            out += fills[place - 1];
            ++k;
        } else {
            out += pattern[k];
        }
    }
    return out;
}

const Wording* wordingOf(PictureFault fault)
{
    for (const Wording& wording : kWordings)
        if (wording.fault == fault)
            return &wording;
    return nullptr;
}

} // namespace

QString pictureFailureText(const PictureFailure& failure, const QString& name)
{
    const Wording* wording = wordingOf(failure.fault);
    if (!wording)
        return {};
    const QString detail = wording->bareDetail || failure.detail.isEmpty()
                               ? failure.detail
                               : QStringLiteral(" (%1)").arg(failure.detail);
    const QString fills[] = {name, detail, QString::number(kMaxPictureBytes >> 20), shownKinds()};
    return filled(QString::fromUtf8(wording->what), fills);
}

QString pictureFailureMark(PictureFault fault)
{
    const Wording* wording = wordingOf(fault);
    return wording ? QString::fromUtf8(wording->mark) : QString();
}

QString pictureFailureAdvice(const PictureFailure& failure)
{
    const Wording* wording = wordingOf(failure.fault);
    return wording ? QString::fromUtf8(wording->advice) : QString();
}

QString describePictureFailure(const PictureFailure& failure, const QString& name)
{
    return pictureFailureText(failure, name) + QStringLiteral(". ") + pictureFailureAdvice(failure);
}

QString describeNearName(const QString& name, const QString& onDisk)
{
    return QStringLiteral("картинка «%1» взята из файла «%2»: имена различаются только "
                          "заглавными буквами или записью букв вроде «ё», и на другом "
                          "компьютере её можно не найти. Переименуйте файл в «%1» или "
                          "напишите в скобках «%2».")
        .arg(name, onDisk);
}
