#include "questions/svg_links.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <cerrno>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// How many pictures one drawing may link.
constexpr int kMostLinks = 64;

QByteArray readAt(int fd, qint64 size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    qint64 done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, bytes.data() + done, std::size_t(size - done), done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += n;
    }
    bytes.truncate(done);
    return bytes;
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// A value that names a file of the drawing's folder: no scheme, no part of itself, nothing
// written with references the parser would resolve.
bool namesAFile(const QByteArray& value)
{
    return !value.isEmpty() && !value.startsWith('#') && !value.contains(':') &&
           !value.contains('&') && !value.startsWith('/') && !value.startsWith('\\');
}

// The linked file's name from the game's folder, when it lies inside it.
QString nameInGame(const QString& root, const QString& svgPath, const QByteArray& value)
{
    const QString written = QUrl::fromPercentEncoding(value);
    const QString full = QDir::cleanPath(QFileInfo(svgPath).absolutePath() + u'/' + written);
    if (!full.startsWith(root + u'/'))
        return {};
    return full.mid(root.size() + 1);
}

// A name of a kind a drawing's link is written in for.
bool isLinkedKind(const QString& name)
{
    const std::optional<PictureKind> said = kindOfName(name);
    return said == PictureKind::Png || said == PictureKind::Jpeg;
}

// The linked picture as a data: address, or empty when it is not one to write in.
QByteArray dataAddressOf(const QString& folder, const QString& name)
{
    if (!isLinkedKind(name))
        return {};
    std::variant<OpenedPicture, PictureFailure> opened = openPictureFile(folder, name);
    const auto* picture = std::get_if<OpenedPicture>(&opened);
    if (!picture)
        return {};
    const QByteArray bytes = readAt(picture->fd, picture->size);
    ::close(picture->fd);
    const std::optional<PictureKind> kind = kindOfContent(bytes);
    if (bytes.size() != picture->size || (kind != PictureKind::Png && kind != PictureKind::Jpeg))
        return {};
    return "data:image/" + formatOf(*kind) + ";base64," + bytes.toBase64();
}

// The drawing with each linked picture written in; empty when it links none. The names of
// the pictures it links in the game's folder go to `linked`, found or not, as many as may be
// written in.
QByteArray withPictures(const QByteArray& svg, const QString& folder, const QString& svgPath,
                        QStringList& linked)
{
    const QString root = QFileInfo(folder).canonicalFilePath();
    QByteArray out;
    qsizetype from = 0;
    int links = 0;
    for (qsizetype at = svg.indexOf("href"); at >= 0 && links < kMostLinks;
         at = svg.indexOf("href", at + 4)) {
        qsizetype k = at + 4;
        while (k < svg.size() && isBlank(svg[k]))
            ++k;
        if (k >= svg.size() || svg[k] != '=')
            continue;
        do
            ++k;
        while (k < svg.size() && isBlank(svg[k]));
        if (k >= svg.size() || (svg[k] != '"' && svg[k] != '\''))
            continue;
        const qsizetype close = svg.indexOf(svg[k], k + 1);
        if (close < 0)
            break;
        const QByteArray value = svg.mid(k + 1, close - k - 1);
        const QString name = namesAFile(value) ? nameInGame(root, svgPath, value) : QString();
        if (!name.isEmpty() && linked.size() < kMostLinks && !linked.contains(name) &&
            isLinkedKind(name))
            linked << name;
        const QByteArray address = name.isEmpty() ? QByteArray() : dataAddressOf(folder, name);
        if (address.isEmpty())
            continue;
        ++links;
        out += svg.mid(from, k + 1 - from) + address;
        from = close;
        at = close;
        if (out.size() > kMaxPictureBytes)
            return {};
    }
    return links == 0 ? QByteArray() : out + svg.mid(from);
}

// A descriptor of `bytes` in memory, read from its start.
int descriptorOf(const QByteArray& bytes)
{
    const int fd = ::memfd_create("triviada-svg", MFD_CLOEXEC);
    if (fd < 0)
        return -1;
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, std::size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ::close(fd);
            return -1;
        }
        done += n;
    }
    ::lseek(fd, 0, SEEK_SET);
    return fd;
}

} // namespace

void inlineLinkedPictures(OpenedPicture& svg, const QString& folder)
{
    // The pictures written in are opened as pictures are, and never an SVG's own links.
    thread_local bool inlining = false;
    if (inlining || svg.kind != PictureKind::Svg)
        return;
    inlining = true;
    const QByteArray bytes = readAt(svg.fd, svg.size);
    // Only a text of one byte a character is looked at; the child refuses the rest.
    const QByteArray drawn = bytes.left(2).contains('\0')
                                 ? QByteArray()
                                 : withPictures(bytes, folder, svg.path, svg.links);
    inlining = false;
    if (drawn.isEmpty())
        return;
    const int fd = descriptorOf(drawn);
    if (fd < 0)
        return;
    ::close(svg.fd);
    svg.fd = fd;
    svg.size = drawn.size();
}
