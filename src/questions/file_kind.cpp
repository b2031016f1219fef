#include "questions/file_kind.h"

#include "questions/text_decoding.h"

#include <QByteArray>

#include <algorithm>
#include <array>
#include <utility>

namespace {

using Document = FileKind::Document;
using Form = FileKind::Form;

// UTF-16 is looked for in the first bytes only.
constexpr qsizetype kUtf16Sample = 4096;

// The document a ZIP archive holds, from the names of its first members and the ODF mimetype,
// which both lie near its start.
Document zipDocument(QByteArrayView head)
{
    if (head.contains("opendocument.text"))
        return Document::Writer;
    if (head.contains("opendocument.spreadsheet"))
        return Document::Calc;
    if (head.contains("word/"))
        return Document::Word;
    if (head.contains("xl/"))
        return Document::Excel;
    if (head.contains("ppt/"))
        return Document::PowerPoint;
    return Document::Zip;
}

// A web page opens with its markup, "<!DOCTYPE html>" or "<html>", perhaps after an XML
// declaration; a question that merely begins with a tag has no closing "</html>" or "<body".
bool isWebPage(QByteArrayView head)
{
    constexpr qsizetype kLooked = 1024;
    const QByteArray start = head.first(std::min(head.size(), kLooked)).toByteArray().toLower();
    const QByteArray opening = start.trimmed();
    if (!opening.startsWith('<'))
        return false;
    const bool declared = opening.startsWith("<!doctype html") || opening.startsWith("<html") ||
                          (opening.startsWith("<?xml") && start.contains("<html"));
    return declared && (start.contains("<head") || start.contains("<body") ||
                        start.contains("<meta") || head.contains("</html>"));
}

Document documentOf(QByteArrayView head)
{
    if (head.startsWith("PK\x03\x04"))
        return zipDocument(head);
    static const std::array<std::pair<QByteArrayView, Document>, 11> kSignatures{{
        {"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", Document::OldOffice},
        {"{\\rtf", Document::Rtf},
        {"%PDF-", Document::Pdf},
        {"\x89PNG\r\n\x1A\n", Document::Picture},
        {"\xFF\xD8\xFF", Document::Picture},
        {"GIF8", Document::Picture},
        {"\x7F"
         "ELF",
         Document::Program},
        {"\x1F\x8B", Document::Compressed},
        {"BZh", Document::Compressed},
        {"\xFD"
         "7zXZ",
         Document::Compressed},
        {"7z\xBC\xAF\x27\x1C", Document::Compressed},
    }};
    for (const auto& [signature, document] : kSignatures)
        if (head.startsWith(signature))
            return document;
    if (head.startsWith("Rar!\x1A\x07"))
        return Document::Compressed;
    return isWebPage(head) ? Document::WebPage : Document::None;
}

bool isLetter(char16_t c)
{
    return ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') || (c >= 0x0400 && c <= 0x04FF);
}

// Whether the units of the sample, read with the higher byte at `high` (0 or 1), are surely
// Russian or Latin text: every higher byte 0x00 (ASCII, Latin-1), 0x04 (Cyrillic) or 0x20 to
// 0x21 (dashes, quotes, №), no unit zero, and letters among them.
bool surelyUtf16(QByteArrayView sample, int high)
{
    qsizetype letters = 0;
    for (qsizetype k = 0; k + 1 < sample.size(); k += 2) {
        const auto hi = static_cast<unsigned char>(sample[k + high]);
        const auto lo = static_cast<unsigned char>(sample[k + 1 - high]);
        if (hi != 0x00 && hi != 0x04 && hi != 0x20 && hi != 0x21)
            return false;
        const char16_t unit = char16_t(hi << 8 | lo);
        if (unit == 0)
            return false;
        letters += isLetter(unit) ? 1 : 0;
    }
    return letters > 0;
}

// Zero bytes make a third of the sample and nine in ten of them lie on one side of the pairs,
// with letters on the other: how UTF-16 looks even when some of it is not plain text.
bool looksLikeUtf16(QByteArrayView sample)
{
    std::array<qsizetype, 2> zeros{};
    std::array<qsizetype, 2> letters{};
    for (qsizetype k = 0; k < sample.size(); ++k) {
        const auto b = static_cast<unsigned char>(sample[k]);
        zeros[std::size_t(k % 2)] += b == 0 ? 1 : 0;
        letters[std::size_t(k % 2)] += isLetter(b) ? 1 : 0;
    }
    const qsizetype all = zeros[0] + zeros[1];
    if (all * 3 < sample.size())
        return false;
    for (std::size_t side : {0, 1})
        if (zeros[side] * 10 >= all * 9 && letters[1 - side] > 0)
            return true;
    return false;
}

} // namespace

FileKind sniffFileKind(QByteArrayView head)
{
    FileKind kind;
    if (head.startsWith("\xFF\xFE"))
        return {Form::Utf16Le, Document::None, 2};
    if (head.startsWith("\xFE\xFF"))
        return {Form::Utf16Be, Document::None, 2};
    if (text::startsWithUtf8Bom(head)) {
        kind.bom = 3;
        head = head.sliced(3);
    }
    if (const Document document = documentOf(head); document != Document::None)
        return {Form::Document, document, kind.bom};
    if (kind.bom != 0)
        return kind;
    const QByteArrayView sample = head.first(std::min(head.size(), kUtf16Sample) & ~qsizetype(1));
    if (sample.size() >= 2 && head.size() % 2 == 0 && surelyUtf16(sample, 1))
        return {Form::Utf16Le, Document::None, 0};
    if (sample.size() >= 2 && head.size() % 2 == 0 && surelyUtf16(sample, 0))
        return {Form::Utf16Be, Document::None, 0};
    if (looksLikeUtf16(sample))
        kind.form = Form::Utf16Unsure;
    return kind;
}
