#include "questions/question_file.h"

#include "questions/line_reader.h"
#include "questions/text_decoding.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

QString systemReason(int err) { return QString::fromLocal8Bit(std::strerror(err)); }

// The encoding is a property of the file, not of a line, yet most lines can be read as soon
// as they are split off: a line of plain ASCII reads the same in either encoding, and once
// one line has shown the file is not UTF-8, the file is Windows-1251 whatever follows. Only
// the non-ASCII lines of a file that is valid UTF-8 so far wait as bytes for the verdict.
// So a Windows-1251 file never holds more than its decoded texts and one line of bytes.
struct Line {
    QString text;
    QByteArray waiting; // the bytes, while the line waits for the verdict
    bool decoded = false;
};

// Decodes the lines still waiting, with the verdict now reached.
void decodeWaiting(std::vector<Line>& lines, const text::EncodingSniffer& sniff)
{
    for (std::size_t n = 0; n < lines.size(); ++n) {
        Line& line = lines[n];
        if (line.decoded)
            continue;
        line.text = text::decodeLine(line.waiting, sniff.isUtf8(), n == 0);
        line.waiting = QByteArray();
        line.decoded = true;
    }
}

} // namespace

LoadOutcome readQuestionBank(QIODevice& in)
{
    LineReader reader(in);
    text::EncodingSniffer sniff;
    std::vector<Line> lines;
    lines.reserve(kMaxLines);
    bool waiting = false; // some line waits for the verdict
    QByteArray bytes;     // kept from line to line, so that its buffer is reused
    for (;;) {
        // The file may end after any whole pair; past the 100th pair it must end.
        if (int(lines.size()) == kMaxLines) {
            if (reader.atEnd())
                break;
            if (reader.failed())
                return LoadFailure{LoadError::ReadFailed, kMaxLines, {}};
            return LoadFailure{LoadError::TooManyLines, kMaxLines + 1, {}};
        }
        const LineReader::Status status = reader.next(bytes);
        if (status == LineReader::Status::Failed)
            return LoadFailure{LoadError::ReadFailed, int(lines.size()), {}};
        if (status == LineReader::Status::End)
            break;
        const bool needsVerdict = sniff.feed(bytes.constData(), bytes.size());
        Line line;
        if (sniff.isWindows1251ForGood()) {
            if (waiting)
                decodeWaiting(lines, sniff);
            waiting = false;
            line.text = text::fromWindows1251(bytes);
            line.decoded = true;
        } else if (!needsVerdict) {
            line.text = QString::fromLatin1(bytes);
            line.decoded = true;
        } else {
            line.waiting = std::move(bytes);
            bytes = QByteArray();
            waiting = true;
        }
        lines.push_back(std::move(line));
    }
    if (lines.size() % 2 != 0)
        return LoadFailure{LoadError::OddLineCount, int(lines.size()), {}};
    decodeWaiting(lines, sniff);

    QuestionBank bank;
    bank.kol = std::int16_t(lines.size() / 2);
    for (int n = 1; n <= bank.kol; ++n) {
        bank.Vopros[n] = std::move(lines[2 * n - 2].text);
        bank.Otvet[n] = std::move(lines[2 * n - 1].text);
    }
    return bank;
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
    if (auto* failure = std::get_if<LoadFailure>(&outcome);
        failure && failure->error == LoadError::ReadFailed)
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
