#include "pictures/svg_entities.h"

#include <map>

namespace pictures {
namespace {

// Deep enough for entities made of others, as no editor nests them.
constexpr int kDeepest = 8;

PictureFailure refused(const char* why)
{
    return {PictureFault::SvgEntities, QString::fromUtf8(why)};
}

// A declaration not of an internal entity, or one not ended.
PictureFailure otherDeclaration() { return refused("объявлено не только <!ENTITY>"); }

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

qsizetype skipBlanks(const QByteArray& text, qsizetype k)
{
    while (k < text.size() && isBlank(text[k]))
        ++k;
    return k;
}

struct Expander {
    std::map<QByteArray, QByteArray> declared; // a name and its value as written
    qsizetype spent = 0;

    // `text` with each declared entity's reference replaced by its value, itself expanded;
    // quotes are written as references so that a value never ends an attribute.
    std::optional<QByteArray> expand(const QByteArray& text, int depth)
    {
        if (depth > kDeepest)
            return std::nullopt;
        QByteArray out;
        qsizetype from = 0;
        for (qsizetype at = text.indexOf('&'); at >= 0; at = text.indexOf('&', from)) {
            const qsizetype end = text.indexOf(';', at);
            const auto found =
                end < 0 ? declared.end() : declared.find(text.mid(at + 1, end - at - 1));
            if (found == declared.end()) {
                out += text.mid(from, at + 1 - from);
                from = at + 1;
                continue;
            }
            out += text.mid(from, at - from);
            std::optional<QByteArray> value = expand(found->second, depth + 1);
            if (!value)
                return std::nullopt;
            value->replace("\"", "&quot;").replace("'", "&apos;");
            spent += value->size();
            if (spent > kEntityBudget)
                return std::nullopt;
            out += *value;
            from = end + 1;
        }
        return out + text.mid(from);
    }
};

// Reads the internal subset from just past its "[" into `expander`; gives where it ends, just
// past its "]>", or why it is refused.
std::variant<qsizetype, PictureFailure> readSubset(const QByteArray& svg, qsizetype k,
                                                   Expander& expander)
{
    while (true) {
        k = skipBlanks(svg, k);
        if (k >= svg.size())
            return otherDeclaration();
        if (svg[k] == ']') {
            k = skipBlanks(svg, k + 1);
            if (k >= svg.size() || svg[k] != '>')
                return otherDeclaration();
            return k + 1;
        }
        if (svg.mid(k, 4) == "<!--") {
            const qsizetype end = svg.indexOf("-->", k + 4);
            if (end < 0)
                return otherDeclaration();
            k = end + 3;
            continue;
        }
        if (svg.mid(k, 8) != "<!ENTITY" || k + 8 >= svg.size() || !isBlank(svg[k + 8]))
            return otherDeclaration();
        k = skipBlanks(svg, k + 8);
        qsizetype nameEnd = k;
        while (nameEnd < svg.size() && !isBlank(svg[nameEnd]) && svg[nameEnd] != '>')
            ++nameEnd;
        const QByteArray name = svg.mid(k, nameEnd - k);
        if (name.isEmpty() || name == "%")
            return otherDeclaration();
        k = skipBlanks(svg, nameEnd);
        if (k >= svg.size() || (svg[k] != '"' && svg[k] != '\''))
            // SYSTEM or PUBLIC: an entity that is another file.
            return PictureFailure{PictureFault::SvgExternal, QString::fromUtf8(name)};
        const qsizetype close = svg.indexOf(svg[k], k + 1);
        if (close < 0)
            return otherDeclaration();
        expander.declared.emplace(name, svg.mid(k + 1, close - k - 1));
        k = skipBlanks(svg, close + 1);
        if (k >= svg.size() || svg[k] != '>')
            return otherDeclaration();
        ++k;
    }
}

} // namespace

std::variant<QByteArray, PictureFailure> expandEntities(const QByteArray& svg)
{
    // A text wider than a byte a character has a zero byte in its first two.
    if (svg.left(2).contains('\0') || svg.startsWith("\xfe\xff") || svg.startsWith("\xff\xfe"))
        return svg;
    const qsizetype doctype = svg.indexOf("<!DOCTYPE");
    if (doctype < 0)
        return svg;
    const qsizetype close = svg.indexOf('>', doctype);
    const qsizetype open = svg.indexOf('[', doctype);
    if (open < 0 || (close >= 0 && close < open))
        return svg;
    Expander expander;
    const std::variant<qsizetype, PictureFailure> end = readSubset(svg, open + 1, expander);
    if (const auto* failure = std::get_if<PictureFailure>(&end))
        return *failure;
    const std::optional<QByteArray> body = expander.expand(svg.mid(std::get<qsizetype>(end)), 0);
    if (!body)
        return refused(expander.spent > kEntityBudget ? "раскрываются больше чем в 1 МБ"
                                                      : "вложены друг в друга слишком глубоко");
    return svg.left(doctype) + *body;
}

} // namespace pictures
