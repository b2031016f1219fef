#include "questions/question_file.h"

#include "questions/line_index.h"
#include "questions/owned_bytes.h"
#include "questions/picture_naming.h"
#include "questions/utf8_check.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Each read takes this much, so that the bytes just read are still in the cache when their
// lines are found and their UTF-8 is checked.
constexpr qsizetype kReadBytes = qsizetype(1) << 20;
// From this size on, the UTF-8 check runs beside the reading on a thread of its own.
constexpr qsizetype kCheckAsideFrom = qsizetype(8) << 20;

QString systemReason(int err) { return QString::fromLocal8Bit(std::strerror(err)); }

qsizetype expectedSize(const QIODevice& in)
{
    return in.isSequential() ? 0 : qsizetype(std::max<qint64>(0, in.size() - in.pos()));
}

// The pairs in their slots, each text a view of the file's bytes. A UTF-8 byte-order mark
// at the start of the file is no part of the first question, and the name of a picture at
// the end of a line no part of its text.
QuestionBank bankOf(const std::shared_ptr<const OwnedBytes>& file,
                    const std::vector<LineIndex::Line>& lines, text::Encoding encoding)
{
    QuestionBank bank;
    bank.kol = std::int16_t(lines.size() / 2);
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const QByteArrayView line = file->view(lines[n].begin, lines[n].size);
        const QByteArrayView whole = text::lineText(line, encoding, n == 0);
        const picture_naming::Split parts = picture_naming::split(whole);
        const QByteArrayView text = whole.first(parts.textSize);
        const int slot = int(n / 2) + 1;
        TextTable& table = n % 2 == 0 ? bank.Vopros : bank.Otvet;
        table.set(slot, StoredText(file, text.data() - file->data(), text.size(), encoding));
        if (parts.names())
            bank.pictures.set(
                n % 2 == 0 ? PictureSide::Question : PictureSide::Answer, slot,
                text::decode(whole.sliced(parts.nameBegin, parts.nameSize), encoding));
    }
    return bank;
}

} // namespace

LoadOutcome readQuestionBank(QIODevice& in)
{
    const qsizetype expected = expectedSize(in);
    auto file = std::make_shared<OwnedBytes>(expected);
    LineIndex index;
    Utf8Check utf8(expected >= kCheckAsideFrom);
    for (;;) {
        // The file may end after any whole pair; once line 201 has begun it is refused.
        if (index.begun() > kMaxLines)
            return LoadFailure{LoadError::TooManyLines, kMaxLines + 1, {}};
        const int whole = int(index.wholeLines());
        if (file->willMove())
            utf8.settle(); // the data is about to move
        qsizetype room = 0;
        char* at = file->room(kReadBytes, &room);
        if (!at)
            return LoadFailure{LoadError::ReadFailed, whole, systemReason(ENOMEM)};
        const qint64 got = in.read(at, room);
        if (got < 0)
            return LoadFailure{LoadError::ReadFailed, whole, {}};
        if (got == 0)
            break;
        file->added(got);
        index.scan(file->data(), file->size(), kMaxLines);
        utf8.feed(file->data(), file->size());
    }
    file->complete();
    index.finish();
    const std::vector<LineIndex::Line>& lines = index.lines();
    if (lines.size() % 2 != 0)
        return LoadFailure{LoadError::OddLineCount, int(lines.size()), {}};
    const bool utf8Valid = utf8.isValid(file->data(), file->size());
    return bankOf(file, lines, utf8Valid ? text::Encoding::Utf8 : text::Encoding::Windows1251);
}

LoadOutcome readQuestionFile(const QString& path)
{
    // O_NONBLOCK keeps a pipe from holding the program at open(); fstat on the opened file
    // then decides, so what is checked is what is read.
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        if (err == ENOENT || err == ENOTDIR)
            return LoadFailure{LoadError::NotFound, 0, {}};
        // A socket, or a device with nothing behind it, cannot even be opened.
        if (err == ENXIO || err == ENODEV)
            return LoadFailure{LoadError::NotRegularFile, 0, {}};
        return LoadFailure{LoadError::NotReadable, 0, systemReason(err)};
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return LoadFailure{LoadError::NotRegularFile, 0, {}};
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);

    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered, QFile::AutoCloseHandle)) {
        ::close(fd);
        return LoadFailure{LoadError::NotReadable, 0, file.errorString()};
    }
    LoadOutcome outcome = readQuestionBank(file);
    if (auto* bank = std::get_if<QuestionBank>(&outcome))
        bank->pictures.folder = QFileInfo(path).absolutePath();
    if (auto* failure = std::get_if<LoadFailure>(&outcome);
        failure && failure->error == LoadError::ReadFailed && failure->reason.isEmpty())
        failure->reason = file.errorString();
    return outcome;
}

QString describeFailure(const LoadFailure& failure, const QString& absolutePath)
{
    const QString reason =
        failure.reason.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(failure.reason);
    switch (failure.error) {
    case LoadError::NotFound:
        return QStringLiteral("Не найден файл вопросов «%1». Положите файл «tur» с вопросами и "
                              "ответами в папку, из которой запускается программа.")
            .arg(absolutePath);
    case LoadError::NotRegularFile:
        return QStringLiteral("«%1» — не обычный файл (папка, канал или устройство). Файл "
                              "вопросов «tur» должен быть текстовым файлом.")
            .arg(absolutePath);
    case LoadError::NotReadable:
        return QStringLiteral("Не удаётся открыть файл вопросов «%1» для чтения%2.")
            .arg(absolutePath, reason);
    case LoadError::ReadFailed:
        return QStringLiteral("Ошибка чтения файла вопросов «%1» после строки %2%3.")
            .arg(absolutePath, QString::number(failure.line), reason);
    case LoadError::TooManyLines:
        return QStringLiteral("В файле вопросов «%1» больше 200 строк: строка %2 лишняя. В файле "
                              "может быть не больше 100 вопросов с ответами (200 строк).")
            .arg(absolutePath, QString::number(failure.line));
    case LoadError::OddLineCount:
        return QStringLiteral("В файле вопросов «%1» нечётное число строк: %2. У вопроса в "
                              "строке %2 нет строки с ответом.")
            .arg(absolutePath, QString::number(failure.line));
    }
    return {};
}
