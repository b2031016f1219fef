/*
 * Writes question and answer pairs as the bytes of a question file and builds pairs from a file's
 * lines. turBytes() flattens each text with asOneLine() before lineOf() appends the picture's
 * name, so a pair always takes exactly two lines. readsBackAs() joins both directions, and
 * comparing its result with the original shows whether the file can hold the pair.
 */
#include "questions/question_pairs.h"

#include "questions/file_text.h"
#include "questions/picture_naming.h"

#include <QBuffer>

#include <variant>

namespace question_format {

bool Pair::operator==(const Pair& other) const
{
    return question == other.question && answer == other.answer &&
           questionPicture == other.questionPicture && answerPicture == other.answerPicture;
}

namespace {

// A file holds it only as its mark, which the reader skips.
constexpr char16_t kByteOrderMark = u'\uFEFF';

bool isBreak(char16_t c)
{
    return c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f' || c == u'\u0085' ||
           c == u'\u2028' || c == u'\u2029';
}

} // namespace

QString asOneLine(const QString& text)
{
    QString line;
    line.reserve(text.size());
    for (qsizetype k = 0; k < text.size(); ++k) {
        const char16_t c = text[k].unicode();
        if (c == kByteOrderMark)
            continue;
        if (!isBreak(c)) {
            line.append(QChar(c));
            continue;
        }
        // CR LF is one break.
        if (c == u'\r' && k + 1 < text.size() && text[k + 1] == u'\n')
            ++k;
        // One space for each break, also at the end: "a\r\nb" becomes "a b", but "a\n\nb" keeps
        // two spaces.
        line.append(u' ');
    }
    return line;
}

QString lineOf(const QString& text, const QString& picture)
{
    if (picture.isEmpty())
        return text;
    // Nothing is cleaned here; turBytes() passes both parts through asOneLine() first.
    return text + QStringLiteral(" [") + picture + u']';
}

QByteArray turBytes(const Pairs& pairs)
{
    QByteArray bytes;
    for (const Pair& pair : pairs) {
        bytes += lineOf(asOneLine(pair.question), asOneLine(pair.questionPicture)).toUtf8();
        bytes += '\n';
        bytes += lineOf(asOneLine(pair.answer), asOneLine(pair.answerPicture)).toUtf8();
        bytes += '\n';
    }
    return bytes;
}

// `lines` must not exceed the file's own count. Three lines give two pairs, the second with an
// empty answer.
Pairs pairsOf(const FileText& file, std::size_t lines, const picture_naming::FileTest& isFile)
{
    Pairs pairs;
    for (std::size_t n = 0; n < lines; n += 2) {
        Pair pair;
        picture_naming::SplitText parts = picture_naming::splitText(lineTextOf(file, n), isFile);
        pair.question = std::move(parts.text);
        pair.questionPicture = std::move(parts.picture);
        if (n + 1 < lines) {
            parts = picture_naming::splitText(lineTextOf(file, n + 1), isFile);
            pair.answer = std::move(parts.text);
            pair.answerPicture = std::move(parts.picture);
        }
        pairs.push_back(std::move(pair));
    }
    return pairs;
}

Pair readsBackAs(const Pair& pair, const picture_naming::FileTest& isFile)
{
    // QBuffer keeps a pointer to `bytes`, so they have to outlive it.
    QByteArray bytes = turBytes({pair});
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    const std::variant<FileText, FileRefusal> read = readFileText(buffer, 2);
    const auto* file = std::get_if<FileText>(&read);
    // UTF-8 of two lines is always read; the pair is then what the two lines give.
    if (!file || file->lines.size() != 2)
        return Pair{};
    return pairsOf(*file, 2, isFile).front();
}

} // namespace question_format
