#include "questions/file_text.h"

#include "questions/cyrillic_guess.h"
#include "questions/owned_bytes.h"
#include "questions/utf8_check.h"

#include <QIODevice>
#include <QStringDecoder>

#include <algorithm>
#include <optional>

namespace {

using Why = FileRefusal::Why;
using Form = FileKind::Form;

// Each read takes this much, so that the bytes just read are still in the cache when their
// lines are found and their UTF-8 is checked.
constexpr qsizetype kReadBytes = qsizetype(1) << 20;
// From this size on, the UTF-8 check runs beside the reading on a thread of its own.
constexpr qsizetype kCheckAsideFrom = qsizetype(8) << 20;

qsizetype expectedSize(const QIODevice& in)
{
    return in.isSequential() ? 0 : qsizetype(std::max<qint64>(0, in.size() - in.pos()));
}

// The reading of a file whose kind is known once its first bytes are in: until then its
// lines are not looked for, as UTF-16 has breaks of two bytes.
class Reading {
  public:
    Reading(QIODevice& in, qsizetype most)
        : in_(in), most_(most), expected_(expectedSize(in)),
          file_(std::make_shared<OwnedBytes>(expected_)), utf8_(expected_ >= kCheckAsideFrom)
    {
    }

    std::variant<FileText, FileRefusal> run();

  private:
    bool scansLines() const { return kind_ && kind_->form == Form::Bytes; }
    void settleKind();
    std::optional<FileRefusal> notText() const;
    void scan();
    FileRefusal failed(Why why);
    std::variant<FileText, FileRefusal> fromUtf16();
    std::variant<FileText, FileRefusal> decideEncodings(FileText text);

    QIODevice& in_;
    qsizetype most_;
    qsizetype expected_;
    std::shared_ptr<OwnedBytes> file_;
    std::optional<FileKind> kind_;
    std::optional<LineIndex> index_;
    Utf8Check utf8_;
};

void Reading::settleKind()
{
    if (kind_)
        return;
    kind_ = sniffFileKind(QByteArrayView(file_->data(), std::min(file_->size(), kHeadBytes)));
    if (scansLines())
        index_.emplace(kind_->bom);
}

void Reading::scan()
{
    if (!scansLines())
        return;
    index_->scan(file_->data(), file_->size(), most_);
    utf8_.feed(file_->data(), file_->size());
}

// A file that is no text is refused as soon as its first bytes say so.
std::optional<FileRefusal> Reading::notText() const
{
    if (kind_ && kind_->form == Form::Document) {
        FileRefusal refusal{Why::Document};
        refusal.document = kind_->document;
        return refusal;
    }
    if (kind_ && kind_->form == Form::Utf16Unsure)
        return FileRefusal{Why::Utf16Unsure};
    return std::nullopt;
}

FileRefusal Reading::failed(Why why)
{
    settleKind();
    scan();
    FileRefusal refusal{why};
    refusal.line = index_ ? index_->wholeLines() : 0;
    return refusal;
}

std::variant<FileText, FileRefusal> Reading::run()
{
    FileText text;
    for (;;) {
        if (index_ && index_->begun() > most_)
            break;
        if (file_->willMove())
            utf8_.settle(); // the data is about to move
        qsizetype room = 0;
        char* at = file_->room(kReadBytes, &room);
        if (!at)
            return failed(Why::NoMemory);
        const qint64 got = in_.read(at, room);
        if (got < 0) {
            FileRefusal refusal = failed(Why::ReadFailed);
            // Past the most lines asked for, the failure does not matter.
            if (index_ && index_->begun() > most_)
                break;
            return refusal;
        }
        if (got == 0)
            break;
        file_->added(got);
        if (file_->size() >= kHeadBytes)
            settleKind();
        if (const std::optional<FileRefusal> refusal = notText())
            return *refusal;
        scan();
    }
    file_->complete();
    settleKind();
    if (const std::optional<FileRefusal> refusal = notText())
        return *refusal;
    if (!scansLines())
        return fromUtf16();
    scan();
    text.bytes = file_;
    text.bom = kind_->bom != 0;
    if (index_->begun() > most_) {
        text.cutShort = true;
        text.lines = index_->lines();
        return text;
    }
    index_->finish();
    text.lines = index_->lines();
    if (utf8_.isValid(file_->data(), file_->size())) {
        text.encodings.assign(text.lines.size(), text::Encoding::Utf8);
        return text;
    }
    return decideEncodings(std::move(text));
}

// The text is kept as UTF-8, and its lines are found in that.
std::variant<FileText, FileRefusal> Reading::fromUtf16()
{
    const bool little = kind_->form == Form::Utf16Le;
    QStringDecoder decoder(little ? QStringConverter::Utf16LE : QStringConverter::Utf16BE,
                           QStringConverter::Flag::Stateless);
    const QByteArray utf8 =
        QString(decoder(QByteArrayView(file_->data(), file_->size()).sliced(kind_->bom))).toUtf8();
    auto copy = std::make_shared<OwnedBytes>(utf8.size());
    qsizetype room = 0;
    char* at = copy->room(utf8.size() + 1, &room);
    if (!at)
        return FileRefusal{Why::NoMemory};
    std::copy(utf8.begin(), utf8.end(), at);
    copy->added(utf8.size());
    copy->complete();
    LineIndex index;
    index.scan(copy->data(), copy->size(), most_);
    FileText text;
    text.source = little ? FileText::Source::Utf16Le : FileText::Source::Utf16Be;
    text.bom = kind_->bom != 0;
    text.bytes = copy;
    text.cutShort = index.begun() > most_;
    index.finish();
    text.lines = index.lines();
    text.encodings.assign(text.lines.size(), text::Encoding::Utf8);
    return text;
}

qsizetype firstHighByte(QByteArrayView line)
{
    for (qsizetype k = 0; k < line.size(); ++k)
        if (static_cast<unsigned char>(line[k]) >= 0x80)
            return k;
    return -1;
}

// The bytes of the UTF-8 sequence whose lead byte is at `at`, as far as the line holds them.
qsizetype sequenceAt(QByteArrayView line, qsizetype at)
{
    const auto lead = static_cast<unsigned char>(line[at]);
    const qsizetype length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    return std::min(length, line.size() - at);
}

// The first character of a line that is not UTF-8 (from 1), when the line also holds a
// Cyrillic letter in UTF-8 before or after it; 0 when the line holds none.
qint64 firstNonUtf8InUtf8Line(QByteArrayView line)
{
    bool cyrillicUtf8 = false;
    qint64 column = 0;
    qint64 characters = 0;
    for (qsizetype k = 0; k < line.size();) {
        const auto b = static_cast<unsigned char>(line[k]);
        const auto next = k + 1 < line.size() ? static_cast<unsigned char>(line[k + 1]) : 0;
        if ((b == 0xD0 || b == 0xD1) && (next & 0xC0) == 0x80) {
            cyrillicUtf8 = true;
            k += 2;
        } else if (b >= 0x80) {
            const qsizetype length = sequenceAt(line, k);
            const bool valid = length > 1 && text::isValidUtf8(line.data() + k, length);
            if (!valid && column == 0)
                column = characters + 1;
            k += valid ? length : 1;
        } else {
            ++k;
        }
        ++characters;
    }
    return cyrillicUtf8 ? column : 0;
}

std::variant<FileText, FileRefusal> Reading::decideEncodings(FileText text)
{
    const std::size_t count = text.lines.size();
    std::vector<bool> utf8(count, false);
    std::vector<QByteArrayView> others;
    bool anyUtf8 = false;
    for (std::size_t n = 0; n < count; ++n) {
        const QByteArrayView line = file_->view(text.lines[n].begin, text.lines[n].size);
        const qsizetype high = firstHighByte(line);
        if (high < 0)
            continue;
        // Most lines that are not UTF-8 show it at their first byte above ASCII.
        utf8[n] = text::isValidUtf8(line.data() + high, sequenceAt(line, high)) &&
                  text::isValidUtf8(line.data(), line.size());
        anyUtf8 = anyUtf8 || utf8[n];
        if (!utf8[n])
            others.push_back(line);
    }
    if (anyUtf8)
        for (std::size_t n = 0; n < count; ++n) {
            if (utf8[n])
                continue;
            const QByteArrayView line = file_->view(text.lines[n].begin, text.lines[n].size);
            if (const qint64 column = firstNonUtf8InUtf8Line(line); column > 0) {
                FileRefusal refusal{Why::MixedLine};
                refusal.line = qint64(n) + 1;
                refusal.column = column;
                return refusal;
            }
        }
    const CyrillicGuess guess = guessCyrillic(others);
    if (guess.likely) {
        FileRefusal refusal{Why::Unsure};
        refusal.likely = *guess.likely;
        return refusal;
    }
    text.singleByte = guess.encoding;
    text.source = anyUtf8 ? FileText::Source::Utf8AndSingleByte : FileText::Source::SingleByte;
    text.encodings.resize(count);
    for (std::size_t n = 0; n < count; ++n)
        text.encodings[n] = utf8[n] ? text::Encoding::Utf8 : guess.encoding;
    return text;
}

} // namespace

std::variant<FileText, FileRefusal> readFileText(QIODevice& in, qsizetype most)
{
    return Reading(in, most).run();
}

QString lineTextOf(const FileText& file, std::size_t n)
{
    const LineIndex::Line& line = file.lines[n];
    return text::decode(file.bytes->view(line.begin, line.size), file.encodings[n]);
}
