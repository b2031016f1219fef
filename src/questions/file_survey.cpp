#include "questions/file_survey.h"

#include "questions/line_reader.h"
#include "questions/question_file.h"
#include "questions/text_decoding.h"

#include <QByteArray>

#include <optional>

namespace {

constexpr std::size_t kKeptLines = kMaxLines + 1;

std::optional<FileSurvey::LineEnd> lineEndOf(LineReader::Break brk)
{
    switch (brk) {
    case LineReader::Break::None: break;
    case LineReader::Break::Lf: return FileSurvey::LineEnd::Lf;
    case LineReader::Break::CrLf: return FileSurvey::LineEnd::CrLf;
    case LineReader::Break::Cr: return FileSurvey::LineEnd::Cr;
    }
    return std::nullopt;
}

void countEnd(FileSurvey& survey, LineReader::Break brk)
{
    const std::optional<FileSurvey::LineEnd> kind = lineEndOf(brk);
    if (!kind)
        return;
    FileSurvey::Ends& ends = survey.ends[std::size_t(*kind)];
    ++ends.count;
    if (ends.first.size() < FileSurvey::kListed)
        ends.first.push_back(survey.lines);
}

FileSurvey::Encoding encodingOf(const text::EncodingSniffer& sniff, const QByteArray& firstLine)
{
    if (sniff.isWindows1251ForGood())
        return FileSurvey::Encoding::Windows1251;
    if (!sniff.isUtf8())
        return FileSurvey::Encoding::Ascii;
    return text::startsWithUtf8Bom(firstLine) ? FileSurvey::Encoding::Utf8WithBom
                                              : FileSurvey::Encoding::Utf8;
}

} // namespace

FileSurvey surveyQuestionFile(QIODevice& in)
{
    FileSurvey survey;
    LineReader reader(in);
    text::EncodingSniffer sniff;
    std::vector<QByteArray> kept;
    QByteArray bytes;
    for (;;) {
        const LineReader::Status status = reader.next(bytes);
        if (status != LineReader::Status::Line) {
            survey.readFailed = status == LineReader::Status::Failed;
            break;
        }
        ++survey.lines;
        countEnd(survey, reader.lastBreak());
        sniff.feed(bytes.constData(), bytes.size());
        if (kept.size() < kKeptLines)
            kept.push_back(bytes);
    }
    survey.encoding = encodingOf(sniff, kept.empty() ? QByteArray() : kept.front());
    survey.texts.reserve(kept.size());
    for (std::size_t n = 0; n < kept.size(); ++n)
        survey.texts.push_back(text::decodeLine(kept[n], sniff.isUtf8(), n == 0));
    return survey;
}
