// Feeds arbitrary bytes to the question file loader and checks what it promises: either a
// bank or a failure; a bank of at most 100 pairs in tables of 101 slots, slot 0 and every
// slot above kol empty; a file of more than 200 lines refused at line 201, and a file of an
// odd number of lines refused with that number. For a file whose lines lie in its bytes (not
// UTF-16, not a document), the lines are counted here again, by a counter of their own, and
// each text is checked against its line's bytes: a line that is valid UTF-8 reads as its
// UTF-8, any other a character a byte. The same bytes handed out a few at a time read alike,
// and the check's survey holds the bank's very texts.
#include "piece_device.h"
#include "questions/file_kind.h"
#include "questions/file_survey.h"
#include "questions/question_file.h"
#include "questions/text_decoding.h"

#include "promise.h"
#include <QBuffer>

#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>
#include <vector>

namespace {

// The lines of a file: a line ends at CR LF, LF or CR; a break at the very end starts no
// further line.
std::vector<QByteArrayView> splitLines(QByteArrayView data)
{
    std::vector<QByteArrayView> lines;
    qsizetype start = 0;
    for (qsizetype k = 0; k < data.size(); ++k) {
        const char c = data[k];
        if (c != '\n' && c != '\r')
            continue;
        lines.push_back(data.sliced(start, k - start));
        if (c == '\r' && k + 1 < data.size() && data[k + 1] == '\n')
            ++k;
        start = k + 1;
    }
    if (start < data.size())
        lines.push_back(data.sliced(start));
    return lines;
}

// What the text of a line must be: UTF-8 where the line is valid UTF-8, else one character a
// byte, ASCII as itself and every other byte as a character above ASCII.
void checkText(const QString& text, QByteArrayView bytes)
{
    if (bytes.isValidUtf8()) {
        check(text == QString::fromUtf8(bytes), "a UTF-8 line reads as its UTF-8 text");
        return;
    }
    check(text.size() == bytes.size(), "a single-byte line has a character for each byte");
    for (qsizetype k = 0; k < bytes.size(); ++k) {
        const auto b = static_cast<unsigned char>(bytes[k]);
        const char16_t c = text[k].unicode();
        check(b < 0x80 ? c == b : c >= 0x80, "a single-byte line's byte reads as its character");
    }
}

// The survey of the check reads the file as the board does.
void checkSurvey(QByteArray bytes, const LoadOutcome& outcome)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    const std::optional<FileSurvey> survey = surveyQuestionFile(buffer);
    const auto* bank = std::get_if<QuestionBank>(&outcome);
    if (!bank)
        return;
    check(survey.has_value(), "a file the board opens is surveyed");
    check(survey->lines == 2 * bank->kol, "the survey counts the bank's lines");
    for (int n = 1; n <= bank->kol; ++n)
        check(survey->texts[std::size_t(2 * n - 2)] == bank->Vopros[n] &&
                  survey->texts[std::size_t(2 * n - 1)] == bank->Otvet[n],
              "the survey's texts are the bank's");
}

bool sameOutcome(const LoadOutcome& a, const LoadOutcome& b)
{
    if (a.index() != b.index())
        return false;
    if (const auto* failure = std::get_if<LoadFailure>(&a)) {
        const auto& other = std::get<LoadFailure>(b);
        return failure->error == other.error && failure->line == other.line;
    }
    const auto& bankA = std::get<QuestionBank>(a);
    const auto& bankB = std::get<QuestionBank>(b);
    if (bankA.kol != bankB.kol)
        return false;
    for (int n = 1; n <= bankA.kol; ++n)
        if (bankA.Vopros[n] != bankB.Vopros[n] || bankA.Otvet[n] != bankB.Otvet[n])
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QByteArrayView view(bytes);

    // The loader's own UTF-8 check against Qt's.
    check(text::isValidUtf8(bytes.constData(), bytes.size()) == view.isValidUtf8(),
          "the UTF-8 check agrees with Qt's");

    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    const LoadOutcome outcome = readQuestionBank(buffer);

    // Pieces of one to eight bytes, the length taken from the input itself.
    PieceDevice pieces(bytes, size > 0 ? data[size / 2] % 8 + 1 : 1);
    check(sameOutcome(readQuestionBank(pieces), outcome), "bytes in pieces read alike");
    checkSurvey(bytes, outcome);

    // Only a file whose lines lie in its bytes is counted here.
    const FileKind kind = sniffFileKind(view.first(std::min(view.size(), kHeadBytes)));
    if (kind.form != FileKind::Form::Bytes)
        return 0;
    const auto* refusal = std::get_if<LoadFailure>(&outcome);
    if (refusal &&
        (refusal->error == LoadError::UnsureEncoding || refusal->error == LoadError::MixedLine ||
         refusal->error == LoadError::Spreadsheet))
        return 0;
    const std::vector<QByteArrayView> lines = splitLines(view.sliced(kind.bom));
    const auto count = qsizetype(lines.size());

    if (count > kMaxLines) {
        const auto* failure = std::get_if<LoadFailure>(&outcome);
        check(failure && failure->error == LoadError::TooManyLines,
              "more than 200 lines are refused");
        check(failure->line == kMaxLines + 1, "the refusal names line 201");
        return 0;
    }
    if (count % 2 != 0) {
        const auto* failure = std::get_if<LoadFailure>(&outcome);
        const bool lastEmpty = lines.back().isEmpty();
        check(failure && failure->error ==
                             (lastEmpty ? LoadError::LastLineEmpty : LoadError::OddLineCount),
              "an odd number of lines is refused, saying when the last is empty");
        check(failure->line == count, "the refusal names the number of lines");
        return 0;
    }
    const auto* bank = std::get_if<QuestionBank>(&outcome);
    check(bank != nullptr, "an even number of lines up to 200 loads");
    check(bank->kol >= 0 && bank->kol <= kMaxPairs, "at most 100 pairs");
    check(bank->kol == count / 2, "one pair for every two lines");
    check(bank->Vopros.size() == kSlots && bank->Otvet.size() == kSlots, "tables of 101 slots");
    check(bank->Vopros[0].isEmpty() && bank->Otvet[0].isEmpty(), "slot 0 stays empty");
    for (int n = bank->kol + 1; n < kSlots; ++n)
        check(bank->Vopros[n].isEmpty() && bank->Otvet[n].isEmpty(), "slots above kol stay empty");

    for (int n = 1; n <= bank->kol; ++n) {
        checkText(bank->Vopros[n], lines[std::size_t(2 * n - 2)]);
        checkText(bank->Otvet[n], lines[std::size_t(2 * n - 1)]);
    }
    return 0;
}
