/*
 * Turns one reading of a file into a tally of its encoding, line ends and opening lines. The
 * reading finds the lines and settles their encodings; one pass over those lines then fills the
 * counts, the listed numbers and the decoded texts. A refused file gives no survey, and the reason
 * is dropped.
 */
#include "questions/file_survey.h"

#include "questions/file_text.h"
#include "questions/owned_bytes.h"
#include "questions/question_file.h"

namespace {

constexpr std::size_t kKeptLines = kMaxLines + 1;

using Encoding = FileSurvey::Encoding;
using LineEnd = FileSurvey::LineEnd;

// How line n ends: none for a last line that ends with the file.
std::optional<LineEnd> lineEndOf(const FileText& file, std::size_t n)
{
    const qsizetype at = file.lines[n].begin + file.lines[n].size;
    const qsizetype size = file.bytes->size();
    if (at >= size)
        return std::nullopt;
    const char* data = file.bytes->data();
    if (data[at] == '\n')
        return LineEnd::Lf;
    // A byte other than LF here is a CR: for "ab\r\n", `at` is 2 and the LF at 3 makes it CrLf.
    return at + 1 < size && data[at + 1] == '\n' ? LineEnd::CrLf : LineEnd::Cr;
}

Encoding encodingOf(const FileText& file)
{
    switch (file.source) {
    case FileText::Source::Utf16Le: return Encoding::Utf16Le;
    case FileText::Source::Utf16Be: return Encoding::Utf16Be;
    case FileText::Source::SingleByte: return Encoding::SingleByte;
    case FileText::Source::Utf8AndSingleByte: return Encoding::Utf8AndSingleByte;
    case FileText::Source::Utf8: break;
    }
    // Pure ASCII is also valid UTF-8, so only a high byte tells them apart; a UTF-8 mark counts as
    // one.
    return text::hasHighBit(file.bytes->data(), file.bytes->size()) ? Encoding::Utf8
                                                                    : Encoding::Ascii;
}

} // namespace

void FileSurvey::Lines::add(qint64 line)
{
    // Counts past the list's limit: seven lines give count 7 and numbers 1 to 5.
    ++count;
    if (first.size() < kListed)
        first.push_back(line);
}

std::optional<FileSurvey> surveyQuestionFile(QIODevice& in)
{
    std::variant<FileText, FileRefusal> read = readFileText(in, FileSurvey::kMostCounted);
    const auto* file = std::get_if<FileText>(&read);
    if (!file)
        return std::nullopt;
    FileSurvey survey;
    survey.moreLines = file->cutShort;
    survey.lines = qint64(std::min<std::size_t>(file->lines.size(), FileSurvey::kMostCounted));
    survey.bom = file->bom;
    // When cut short, `encodings` may be empty, so nothing is decoded and `encoding` keeps its
    // default, which then means nothing.
    if (!file->cutShort) {
        survey.encoding = encodingOf(*file);
        survey.singleByte = file->singleByte;
    }
    for (std::size_t n = 0; n < std::size_t(survey.lines); ++n) {
        if (const std::optional<LineEnd> end = lineEndOf(*file, n))
            survey.ends[std::size_t(*end)].add(qint64(n) + 1);
        if (file->cutShort)
            continue;
        // ASCII lines carry the single-byte encoding too, so the high-byte test keeps them off the
        // list.
        if (survey.encoding == Encoding::Utf8AndSingleByte &&
            file->encodings[n] != text::Encoding::Utf8 &&
            text::hasHighBit(file->bytes->data() + file->lines[n].begin, file->lines[n].size))
            survey.singleByteLines.add(qint64(n) + 1);
        if (n < kKeptLines)
            survey.texts.push_back(lineTextOf(*file, n));
    }
    return survey;
}
