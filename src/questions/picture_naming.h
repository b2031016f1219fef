#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

// A question line or an answer line may end with the name of a picture, in square brackets:
//
//     Что означает этот знак? [znaki/5-19.svg]
//
// The name is a path below the folder of the question file, ending in .png, .jpg, .jpeg,
// .svg or .webp (in any case). Spaces and tabs may follow the closing bracket. The board
// shows the line without the name and without the spaces before it; a line that ends
// otherwise has no picture and is shown whole, as it always was.
//
// The rule is the same for the file's bytes (Windows-1251 and UTF-8, in which brackets,
// dots and Latin letters are single bytes that no other character contains) and for a text
// already decoded.
namespace picture_naming {

struct Split {
    qsizetype textSize = 0;  // how much of the line is its text
    qsizetype nameBegin = 0; // where the picture's name starts, after '['
    qsizetype nameSize = 0;  // 0: the line names no picture
    bool names() const { return nameSize > 0; }
};

namespace detail {

inline bool isBlank(int c) { return c == ' ' || c == '\t'; }

inline int code(char c) { return int(static_cast<unsigned char>(c)); }
inline int code(QChar c) { return int(c.unicode()); }

inline int lowerAscii(int c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; }

template <typename View>
bool endsWith(View text, qsizetype end, const char* suffix)
{
    const qsizetype n = qsizetype(qstrlen(suffix));
    if (end < n)
        return false;
    for (qsizetype k = 0; k < n; ++k)
        if (lowerAscii(code(text[end - n + k])) != suffix[k])
            return false;
    return true;
}

} // namespace detail

inline constexpr const char* kExtensions[] = {".png", ".jpg", ".jpeg", ".svg", ".webp"};
// A name longer than this is no picture's name but text that happens to end in brackets.
inline constexpr qsizetype kMaxNameLength = 400;

template <typename View>
Split split(View text)
{
    using detail::code;
    Split none{text.size(), 0, 0};
    qsizetype end = text.size();
    while (end > 0 && detail::isBlank(code(text[end - 1])))
        --end;
    if (end < 2 || code(text[end - 1]) != ']')
        return none;
    const qsizetype close = end - 1;
    qsizetype open = close;
    while (open > 0 && close - open <= kMaxNameLength) {
        --open;
        const int c = code(text[open]);
        if (c == '[')
            break;
        if (c == ']' || c == '\n' || c == '\r')
            return none;
    }
    if (code(text[open]) != '[' || close - open - 1 < 1 || close - open - 1 > kMaxNameLength)
        return none;
    bool known = false;
    for (const char* extension : kExtensions)
        known = known || detail::endsWith(text, close, extension);
    if (!known)
        return none;
    qsizetype textEnd = open;
    while (textEnd > 0 && detail::isBlank(code(text[textEnd - 1])))
        --textEnd;
    return Split{textEnd, open + 1, close - open - 1};
}

// The same for a decoded text: its text and the picture's name (empty when none).
struct SplitText {
    QString text;
    QString picture;
};
SplitText splitText(QStringView line);

// The names of picture files as a file chooser's patterns: "*.png *.jpg …".
QString namePatterns();

} // namespace picture_naming
