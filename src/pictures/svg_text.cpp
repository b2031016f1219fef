/*
 * Turns an SVG's bytes into one plain text in which a word can be searched for however it was
 * spelled. decoded picks the encoding and makes a QString, resolveReferences then replaces the XML
 * references, and resolveEscapes last replaces the CSS escapes. Both resolvers write to a new
 * string and never reread what they wrote, which keeps each a single pass. The result is for
 * searching, not for parsing: a resolved &lt; can no longer be told from a tag's own bracket.
 */
#include "pictures/svg_text.h"

#include <QStringDecoder>

namespace {

// The size is stored because the bytes may hold zeros, at which a C string would seem to end.
struct Mark {
    const char* bytes;
    int size;
    const char* encoding;
};

// Byte-order marks first, then the first characters "<?" of a document without one, in the
// encodings whose units are wider than a byte.
constexpr Mark kMarks[] = {
    {"\x00\x00\xfe\xff", 4, "UTF-32BE"}, {"\xff\xfe\x00\x00", 4, "UTF-32LE"},
    {"\xef\xbb\xbf", 3, "UTF-8"},        {"\xfe\xff", 2, "UTF-16BE"},
    {"\xff\xfe", 2, "UTF-16LE"},         {"\x00\x00\x00<", 4, "UTF-32BE"},
    {"<\x00\x00\x00", 4, "UTF-32LE"},    {"\x00<\x00?", 4, "UTF-16BE"},
    {"<\x00?\x00", 4, "UTF-16LE"},
};

// The encoding an ASCII-compatible document declares: <?xml ... encoding="name" ?>.
QByteArray declaredEncoding(const QByteArray& bytes)
{
    if (!bytes.startsWith("<?xml"))
        return "UTF-8";
    // Without a closing "?>" indexOf gives -1, so the head is empty and UTF-8 is assumed.
    const QByteArray head = bytes.left(bytes.indexOf("?>", 5) + 1);
    const qsizetype at = head.indexOf("encoding");
    if (at < 0)
        return "UTF-8";
    qsizetype k = at + 8;
    while (k < head.size() && (head[k] == ' ' || head[k] == '=' || head[k] == '\t'))
        ++k;
    if (k >= head.size() || (head[k] != '"' && head[k] != '\''))
        return "UTF-8";
    const qsizetype end = head.indexOf(head[k], k + 1);
    return end < 0 ? QByteArray("UTF-8") : head.mid(k + 1, end - k - 1).trimmed();
}

std::optional<QString> decoded(const QByteArray& bytes)
{
    QByteArray encoding;
    // The first match wins, so the order of kMarks matters: the UTF-32LE mark begins with the two
    // bytes of the UTF-16LE one and has to be tried before it.
    for (const Mark& mark : kMarks)
        if (bytes.startsWith(QByteArray::fromRawData(mark.bytes, mark.size))) {
            encoding = mark.encoding;
            break;
        }
    // A mark outranks the declaration, which is read only when no mark matched.
    if (encoding.isEmpty())
        encoding = declaredEncoding(bytes);
    QStringDecoder decoder(encoding.constData());
    if (!decoder.isValid())
        return std::nullopt;
    QString text = decoder.decode(bytes);
    if (text.startsWith(QChar(0xfeff)))
        text.remove(0, 1);
    return text;
}

int hexValue(QChar c)
{
    if (c >= u'0' && c <= u'9')
        return c.unicode() - u'0';
    const char16_t lower = c.toLower().unicode();
    return lower >= u'a' && lower <= u'f' ? lower - u'a' + 10 : -1;
}

// Zero and codes beyond Unicode become the replacement character U+FFFD; a code above 0xFFFF is
// written as a surrogate pair.
void append(QString& out, char32_t code)
{
    if (code == 0 || code > 0x10ffff)
        code = 0xfffd;
    out += QString::fromUcs4(&code, 1);
}

// &#x75; &#117; &lt; &gt; &amp; &quot; &apos; at `at`; the end of what it stands for, or `at`.
qsizetype characterReference(const QString& text, qsizetype at, QString& out)
{
    static const std::pair<QLatin1String, char16_t> kNamed[] = {
        {QLatin1String("&lt;"), u'<'},    {QLatin1String("&gt;"), u'>'},
        {QLatin1String("&amp;"), u'&'},   {QLatin1String("&quot;"), u'"'},
        {QLatin1String("&apos;"), u'\''},
    };
    for (const auto& [name, character] : kNamed)
        if (QStringView(text).mid(at, name.size()) == name) {
            out += QChar(character);
            return at + name.size();
        }
    // Returning `at` with nothing written tells resolveReferences to copy the "&" as it stands.
    if (at + 2 >= text.size() || text[at + 1] != u'#')
        return at;
    const bool hex = text[at + 2] == u'x' || text[at + 2] == u'X';
    qsizetype k = at + (hex ? 3 : 2);
    char32_t code = 0;
    const qsizetype digits = k;
    // Eight digits reach beyond Unicode; more are read on but change nothing.
    for (; k < text.size(); ++k) {
        const int value = hex ? hexValue(text[k]) : (text[k].isDigit() ? text[k].digitValue() : -1);
        if (value < 0)
            break;
        // Eight hexadecimal digits just fill 32 bits, so `code` cannot overflow. For "&#117;" it
        // goes 1, 11, 117, which is "u".
        if (k - digits < 8)
            code = code * (hex ? 16 : 10) + char32_t(value);
    }
    if (k == digits || k >= text.size() || text[k] != u';')
        return at;
    append(out, k - digits <= 8 ? code : 0);
    return k + 1;
}

QString resolveReferences(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype k = 0; k < text.size();) {
        const qsizetype next = text[k] == u'&' ? characterReference(text, k, out) : k;
        // Either one character is copied or a whole reference is passed, so the loop always moves
        // on. "&amp;lt;" gives "&lt;" and not "<".
        if (next == k)
            out += text[k++];
        else
            k = next;
    }
    return out;
}

QString resolveEscapes(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype k = 0; k < text.size(); ++k) {
        // A backslash that ends the text escapes nothing and is kept.
        if (text[k] != u'\\' || k + 1 == text.size()) {
            out += text[k];
            continue;
        }
        ++k;
        if (text[k] == u'\n')
            continue; // a line continued
        char32_t code = 0;
        int digits = 0;
        for (; digits < 6 && k + digits < text.size() && hexValue(text[k + digits]) >= 0; ++digits)
            code = code * 16 + char32_t(hexValue(text[k + digits]));
        if (digits == 0) {
            out += text[k];
            continue;
        }
        append(out, code);
        // Stops on the last digit, as the loop's own step passes it. In "\000075 rl(" the six
        // digits give "u", the blank is taken with them, and "url(" comes out.
        k += digits - 1;
        // One blank ends an escape and belongs to it.
        if (k + 1 < text.size() && text[k + 1].isSpace())
            ++k;
    }
    return out;
}

} // namespace

std::optional<QString> svgText(const QByteArray& bytes)
{
    const std::optional<QString> text = decoded(bytes);
    if (!text)
        return std::nullopt;
    // References go first because a style sheet sees its text after XML has resolved it:
    // "&#x5c;75rl(" becomes "\75rl(" and only then "url(".
    return resolveEscapes(resolveReferences(*text));
}
