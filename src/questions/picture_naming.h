#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <functional>

// A question line or an answer line may end with a reference to a picture, in square brackets:
//
//     Что означает этот знак? [znaki/5-19.svg]
//
// The last bracketed part of a line (spaces and tabs may follow it) is a reference when what
// it holds ends in the extension of a picture or of another medium a host might name (a
// generous table, below, in any letter case), or names a file that exists in the game's folder.
// Blanks inside the brackets and quotes around the name, as Windows' "Copy as path" pastes it,
// are no part of the name:
//
//     Знак [ znaki/stop.png ]        Знак ["znaki\stop.png"]
//
// The board shows the line without the reference and without the blanks before it, whether the
// picture can be shown or not; a bracket that is plainly text ("[см. рисунок]") stays text.
//
// The rule is the same for the file's bytes (Windows-1251 and UTF-8, in which brackets,
// quotes, dots and Latin letters are single bytes that no other character contains) and for a
// text already decoded.
namespace picture_naming {

struct Split {
    qsizetype textSize = 0;  // how much of the line is its text
    qsizetype nameBegin = 0; // where the picture's name starts, inside the brackets and quotes
    qsizetype nameSize = 0;  // 0: the line names no picture
    bool names() const { return nameSize > 0; }
};

// Whether a name without a known extension names a file in the game's folder; empty: none does.
using FileTest = std::function<bool(QStringView name)>;

namespace detail {

inline bool isBlank(int c) { return c == ' ' || c == '\t'; }
inline bool isQuote(int c) { return c == '"' || c == '\''; }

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

// No name is a file's unless asked.
struct NoFileTest {
    template <typename View>
    bool operator()(View) const
    {
        return false;
    }
};

} // namespace detail

// The endings that make a bracketed name a reference: pictures of every kind a teacher may
// have, whether the board shows them or not, and the sound, video and documents a host might
// name in the same place. A name with one of them is never shown to the class.
inline constexpr const char* kExtensions[] = {
    ".png",  ".jpg", ".jpeg", ".jpe",  ".jfif", ".pjpeg", ".pjp",  ".svg",  ".svgz", ".svg.gz",
    ".webp", ".gif", ".bmp",  ".dib",  ".tif",  ".tiff",  ".heic", ".heif", ".hif",  ".avif",
    ".ico",  ".cur", ".apng", ".jxl",  ".jp2",  ".j2k",   ".tga",  ".pcx",  ".ppm",  ".pgm",
    ".pbm",  ".pnm", ".xpm",  ".xbm",  ".psd",  ".xcf",   ".kra",  ".ora",  ".emf",  ".wmf",
    ".eps",  ".ai",  ".cdr",  ".raw",  ".dng",  ".cr2",   ".nef",  ".arw",  ".mp4",  ".m4v",
    ".mov",  ".avi", ".mkv",  ".webm", ".wmv",  ".mpg",   ".mpeg", ".3gp",  ".ogv",  ".flv",
    ".mp3",  ".wav", ".ogg",  ".oga",  ".opus", ".flac",  ".m4a",  ".aac",  ".wma",  ".mid",
    ".midi", ".pdf", ".ppt",  ".pptx", ".odp",  ".doc",   ".docx", ".odt",  ".odg",  ".drawio"};
// A name longer than this is no picture's name but text that happens to end in brackets.
inline constexpr qsizetype kMaxNameLength = 400;

// Where the reference of a line is; `isFile` is asked about a bracketed name with no known
// ending, given as a view of the same kind as the line.
template <typename View, typename IsFile = detail::NoFileTest>
Split split(View text, const IsFile& isFile = {})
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
    if (code(text[open]) != '[' || close - open - 1 > kMaxNameLength)
        return none;
    qsizetype first = open + 1;
    qsizetype last = close;
    while (first < last && detail::isBlank(code(text[first])))
        ++first;
    while (last > first && detail::isBlank(code(text[last - 1])))
        --last;
    if (last - first >= 2 && detail::isQuote(code(text[first])) &&
        code(text[last - 1]) == code(text[first])) {
        ++first;
        --last;
    }
    if (last - first < 1)
        return none;
    bool known = false;
    for (const char* extension : kExtensions)
        known = known || detail::endsWith(text, last, extension);
    if (!known && !isFile(text.sliced(first, last - first)))
        return none;
    qsizetype textEnd = open;
    while (textEnd > 0 && detail::isBlank(code(text[textEnd - 1])))
        --textEnd;
    return Split{textEnd, first, last - first};
}

// The same for a decoded text: its text and the picture's name (empty when none).
struct SplitText {
    QString text;
    QString picture;
};
SplitText splitText(QStringView line, const FileTest& isFile = {});

} // namespace picture_naming
