/*
 * Searches the raw markup of an SVG for text patterns, without parsing it, and refuses the whole
 * picture at the first thing not allowed. Entity declarations are looked for first, then href and
 * url() references, then a few single words; if nothing is found the result is nullopt.
 */
#include "board/svg_screen.h"

#include <QRegularExpression>
#include <QString>

namespace {

// A reference within the drawing ("#id") or to data written inside it ("data:...").
bool staysInside(const QString& reference)
{
    const QString value = reference.trimmed();
    return value.isEmpty() || value.startsWith(u'#') ||
           value.startsWith(QLatin1String("data:"), Qt::CaseInsensitive);
}

// Long references are cut to 80 characters for the message.
PictureFailure external(const QString& what) { return {PictureFault::SvgExternal, what.left(80)}; }

} // namespace

std::optional<PictureFailure> screenSvg(const QByteArray& bytes)
{
    // Latin-1 keeps every byte as one character: the markup looked for is ASCII.
    const QString text = QString::fromLatin1(bytes);
    if (text.contains(QLatin1String("<!ENTITY"), Qt::CaseInsensitive))
        return PictureFailure{PictureFault::SvgEntities, {}};
    // The back-reference ends the value at the same quote that opened it. Group 2 is the bare
    // reference: href="a.png" gives a.png, which is refused, and href="#a" gives #a, which passes.
    static const QRegularExpression href(QStringLiteral(R"(\bhref\s*=\s*(["'])(.*?)\1)"),
                                         QRegularExpression::CaseInsensitiveOption |
                                             QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression url(QStringLiteral(R"(\burl\s*\(\s*(["']?)([^)]*?)\1\s*\))"),
                                        QRegularExpression::CaseInsensitiveOption);
    for (const QRegularExpression* pattern : {&href, &url})
        for (auto it = pattern->globalMatch(text); it.hasNext();) {
            const QString reference = it.next().captured(2);
            if (!staysInside(reference))
                return external(reference);
        }
    for (const char* word : {"@import", "xinclude", "<!ATTLIST"})
        if (text.contains(QLatin1String(word), Qt::CaseInsensitive))
            return external(QString::fromLatin1(word));
    return std::nullopt;
}
