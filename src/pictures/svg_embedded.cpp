/*
 * Adds up what the data: URIs in an SVG would cost to decode and refuses the drawing at the first
 * limit passed. tallied searches the text that svgText gives, payloadAt cuts out and decodes a
 * payload, and measureOne counts it. A payload that is itself an SVG is screened and then searched
 * in turn, so tallied and measureOne call each other. One Tally is passed by reference through
 * every level, so the limits hold for the sum; nullopt means nothing was refused.
 */
#include "pictures/svg_embedded.h"

#include "pictures/svg_screen.h"
#include "pictures/svg_text.h"

#include <QBuffer>
#include <QImageReader>
#include <QString>

namespace {

struct Tally {
    qint64 bytes = 0;
    qint64 pixels = 0;
};

bool endsPayload(QChar c) { return c == u'"' || c == u'\'' || c == u')' || c == u'<'; }

// The bytes of the data: URI whose text follows "data:" at `from`; its end is put in `end`.
QByteArray payloadAt(const QString& text, qsizetype from, qsizetype& end, bool& image)
{
    // With no comma left there is no payload here or further on: `end` becomes the end of the
    // text, which stops the caller's search.
    const qsizetype comma = text.indexOf(u',', from);
    qsizetype k = comma < 0 ? text.size() : comma + 1;
    while (k < text.size() && !endsPayload(text[k]))
        ++k;
    end = k;
    if (comma < 0) {
        image = false;
        return {};
    }
    const QString header = text.mid(from, comma - from).trimmed().toLower();
    image = header.startsWith(QLatin1String("image/"));
    QByteArray payload = text.mid(comma + 1, k - comma - 1).toLatin1();
    if (header.endsWith(QLatin1String(";base64"))) {
        payload.replace(' ', "").replace('\n', "").replace('\r', "").replace('\t', "");
        // Percent signs are resolved first, since padding may be written that way: "QQ%3D%3D"
        // becomes "QQ==", then the one byte "A".
        return QByteArray::fromBase64(QByteArray::fromPercentEncoding(payload));
    }
    return QByteArray::fromPercentEncoding(payload);
}

std::optional<PictureFailure> tallied(const QByteArray& svg, const pictures::Limits& limits,
                                      Tally& tally, int depth);

std::optional<PictureFailure> measureOne(const QByteArray& bytes, bool saysImage,
                                         const pictures::Limits& limits, Tally& tally, int depth)
{
    tally.bytes += bytes.size();
    if (tally.bytes > limits.bytes)
        return PictureFailure{PictureFault::TooLarge, QString::number(tally.bytes)};
    if (kindOfContent(bytes) == PictureKind::Svg) {
        // The outer drawing has depth 0, so SVGs one, two and three levels down are searched and a
        // fourth level is refused.
        if (depth >= kMaxNesting)
            return PictureFailure{PictureFault::Undecodable,
                                  QStringLiteral("SVG внутри SVG глубже %1 раз").arg(kMaxNesting)};
        // Must come before tallied, which takes a text it cannot decode as nothing to refuse.
        if (std::optional<PictureFailure> refused = screenSvg(bytes))
            return refused;
        return tallied(bytes, limits, tally, depth + 1);
    }
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    // Data that never claimed to be an image, such as a font, may have no readable size and
    // passes; its bytes stay counted.
    if (!size.isValid())
        return saysImage ? std::optional<PictureFailure>(
                               PictureFailure{PictureFault::Undecodable,
                                              QStringLiteral("картинка внутри неизвестного вида")})
                         : std::nullopt;
    // Widened before multiplying: 65536 × 65536 does not fit in 32 bits.
    tally.pixels += qint64(size.width()) * size.height();
    if (tally.pixels > limits.pixels)
        return PictureFailure{
            PictureFault::TooManyPixels,
            QStringLiteral("внутри картинка %1 × %2 точек").arg(size.width()).arg(size.height())};
    return std::nullopt;
}

std::optional<PictureFailure> tallied(const QByteArray& svg, const pictures::Limits& limits,
                                      Tally& tally, int depth)
{
    const std::optional<QString> read = svgText(svg);
    if (!read)
        return std::nullopt; // the screen has refused it already
    const QString& text = *read;
    const QLatin1String data("data:");
    for (qsizetype at = text.indexOf(data, 0, Qt::CaseInsensitive); at >= 0;
         at = text.indexOf(data, at, Qt::CaseInsensitive)) {
        qsizetype end = 0;
        bool saysImage = false;
        const QByteArray bytes = payloadAt(text, at + data.size(), end, saysImage);
        if (std::optional<PictureFailure> refused =
                measureOne(bytes, saysImage, limits, tally, depth))
            return refused;
        // Goes on after the whole payload, so a data: URI within a nested SVG is counted once, by
        // the nested search.
        at = std::max(end, at + data.size());
    }
    return std::nullopt;
}

} // namespace

std::optional<PictureFailure> measureEmbedded(const QByteArray& svg, const pictures::Limits& limits)
{
    Tally tally;
    // The drawing's own text counts too: a 3 MB picture in base64 adds about 4 MB here and 3 MB
    // more once decoded.
    tally.bytes = svg.size();
    return tallied(svg, limits, tally, 0);
}
