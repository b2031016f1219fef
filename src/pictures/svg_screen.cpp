#include "pictures/svg_screen.h"

#include "pictures/svg_text.h"

#include <QString>

#include <cstring>
#include <utility>

namespace {

// A reference within the drawing ("#id") or to data written inside it ("data:...").
bool staysInside(QStringView reference)
{
    const QStringView value = reference.trimmed();
    return value.isEmpty() || value.startsWith(u'#') ||
           value.startsWith(QLatin1String("data:"), Qt::CaseInsensitive);
}

// A link to a web page or an address, which a drawing's viewer may follow on a click and
// which nothing draws: draw.io writes its help link so.
bool isWebLink(QStringView reference)
{
    const QStringView value = reference.trimmed();
    for (const char* scheme : {"http://", "https://", "mailto:"})
        if (value.startsWith(QLatin1String(scheme), Qt::CaseInsensitive))
            return true;
    return false;
}

// The tag a reference is in, read forward only as XML reads it, so that no character is
// looked at twice: where the last tag began, whether it is still open, and whether a quote
// opened in it is; comments and character data are no tags.
struct TagReader {
    const QString& lowered;
    qsizetype tag = -1;
    qsizetype read = 0; // the characters before this are read
    bool inTag = false;
    QChar quote = QChar();

    // Past the end of a comment or character data starting at `read`, if one does.
    bool skipUnparsed()
    {
        const QStringView rest = QStringView(lowered).mid(read);
        for (const auto& [start, end] : {std::pair{"<!--", "-->"}, std::pair{"<![cdata[", "]]>"}})
            if (rest.startsWith(QLatin1String(start))) {
                const qsizetype close = lowered.indexOf(QLatin1String(end), read);
                read = close < 0 ? lowered.size() : close + qsizetype(std::strlen(end));
                return true;
            }
        return false;
    }

    void readTo(qsizetype at)
    {
        while (read < at) {
            const QChar c = lowered[read];
            if (!inTag && c == u'<' && skipUnparsed())
                continue;
            if (!inTag && c == u'<') {
                tag = read;
                inTag = true;
            } else if (inTag && quote.isNull() && (c == u'"' || c == u'\''))
                quote = c;
            else if (inTag && c == quote)
                quote = QChar();
            else if (inTag && quote.isNull() && c == u'>')
                inTag = false;
            ++read;
        }
    }

    // Whether the attribute at `at` belongs to an <a> element (or <svg:a>), outside quotes.
    bool inLinkTag(qsizetype at)
    {
        readTo(at);
        if (read != at || !inTag || !quote.isNull())
            return false;
        qsizetype name = tag + 1;
        if (QStringView(lowered).mid(name).startsWith(QLatin1String("svg:")))
            name += 4;
        return name + 1 < at && lowered[name] == u'a' && lowered[name + 1].isSpace();
    }
};

PictureFailure external(QStringView what)
{
    return {PictureFault::SvgExternal, what.left(80).toString()};
}

// ASCII letters lowered one for one, so that places in it are places in the text.
QString loweredAscii(QString text)
{
    for (QChar& c : text)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + 32);
    return text;
}

qsizetype skipBlanks(const QString& text, qsizetype k)
{
    while (k < text.size() && text[k].isSpace())
        ++k;
    return k;
}

// The value of an attribute named ...href, from just past the name: = "value" or = 'value'.
// Its end is put in `end`; none when no value follows.
std::optional<QStringView> hrefValue(const QString& text, qsizetype from, qsizetype& end)
{
    qsizetype k = skipBlanks(text, from);
    end = from;
    if (k >= text.size() || text[k] != u'=')
        return std::nullopt;
    k = skipBlanks(text, k + 1);
    if (k >= text.size() || (text[k] != u'"' && text[k] != u'\''))
        return std::nullopt;
    const qsizetype close = text.indexOf(text[k], k + 1);
    end = close < 0 ? text.size() : close + 1;
    return QStringView(text).mid(k + 1, (close < 0 ? text.size() : close) - k - 1);
}

// The argument of url( from just past the bracket, quoted or not, up to its closing bracket.
QStringView urlValue(const QString& text, qsizetype from, qsizetype& end)
{
    qsizetype k = skipBlanks(text, from);
    if (k < text.size() && (text[k] == u'"' || text[k] == u'\'')) {
        const qsizetype close = text.indexOf(text[k], k + 1);
        end = close < 0 ? text.size() : close + 1;
        return QStringView(text).mid(k + 1, (close < 0 ? text.size() : close) - k - 1);
    }
    const qsizetype close = text.indexOf(u')', k);
    end = close < 0 ? text.size() : close + 1;
    return QStringView(text).mid(k, (close < 0 ? text.size() : close) - k);
}

} // namespace

std::optional<PictureFailure> screenSvg(const QByteArray& bytes)
{
    const std::optional<QString> read = svgText(bytes);
    if (!read)
        return PictureFailure{PictureFault::Undecodable, QStringLiteral("кодировка не читается")};
    const QString text = loweredAscii(*read);
    if (text.contains(QLatin1String("<!entity")))
        return PictureFailure{PictureFault::SvgEntities, {}};
    for (const char* word : {"@import", "xinclude", "<!attlist"})
        if (text.contains(QLatin1String(word)))
            return external(QString::fromLatin1(word));
    // Each reference is read from where the last one ended: no character is looked at twice.
    const QLatin1String href("href");
    const QLatin1String url("url(");
    qsizetype nextHref = text.indexOf(href);
    qsizetype nextUrl = text.indexOf(url);
    TagReader tags{text};
    while (nextHref >= 0 || nextUrl >= 0) {
        const bool isHref = nextUrl < 0 || (nextHref >= 0 && nextHref < nextUrl);
        const qsizetype at = isHref ? nextHref : nextUrl;
        qsizetype end = 0;
        const std::optional<QStringView> value =
            isHref ? hrefValue(*read, at + href.size(), end)
                   : std::optional<QStringView>(urlValue(*read, at + url.size(), end));
        const bool link = isHref && value && isWebLink(*value) && tags.inLinkTag(at);
        if (value && !staysInside(*value) && !link)
            return external(*value);
        const qsizetype k = std::max(end, at + 1);
        if (nextHref >= 0 && nextHref < k)
            nextHref = text.indexOf(href, k);
        if (nextUrl >= 0 && nextUrl < k)
            nextUrl = text.indexOf(url, k);
    }
    return std::nullopt;
}
