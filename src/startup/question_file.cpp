/*
 * Turns the question file into a bank of question and answer pairs, or into a failure that says
 * what went wrong and at which line. readQuestionFile opens and checks the file, then passes it to
 * readQuestionBank, which collects raw lines while a sniffer sees every byte, and decodes them
 * only when the count is right. describeFailure later turns a failure into the Russian message for
 * the user.
 */
#include "question_file.h"

#include "line_reader.h"
#include "text_decoding.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

const QByteArray kUtf8Bom("\xEF\xBB\xBF");

QString systemReason(int err) { return QString::fromLocal8Bit(std::strerror(err)); }

// Lines are kept as bytes until the whole file has been seen, because the encoding is a
// property of the file, not of a line. Each line is decoded and its bytes freed in turn, so
// the peak is about the decoded texts plus one line of bytes.
std::vector<QString> decodeLines(std::vector<QByteArray>& raw, const text::EncodingSniffer& sniff)
{
    std::vector<QString> lines;
    lines.reserve(raw.size());
    for (std::size_t n = 0; n < raw.size(); ++n) {
        QByteArray bytes = std::move(raw[n]);
        // Pure ASCII reads the same in all three encodings, so Latin-1 will do. A byte order mark
        // is cut from the first line only, where it would otherwise become part of the first
        // question.
        if (!sniff.sawNonAscii())
            lines.push_back(QString::fromLatin1(bytes));
        else if (sniff.isUtf8())
            lines.push_back(QString::fromUtf8(n == 0 && bytes.startsWith(kUtf8Bom)
                                                  ? QByteArrayView(bytes).sliced(kUtf8Bom.size())
                                                  : QByteArrayView(bytes)));
        else
            lines.push_back(text::fromWindows1251(bytes));
    }
    raw.clear();
    return lines;
}

} // namespace

// Works on any device and leaves the failure's reason empty, for the caller to fill in. An empty
// input is no failure: it gives a bank with kol 0.
LoadOutcome readQuestionBank(QIODevice& in)
{
    LineReader reader(in);
    text::EncodingSniffer sniff;
    std::vector<QByteArray> raw;
    raw.reserve(kMaxLines);
    QByteArray line;
    for (;;) {
        // The file may end after any whole pair; past the 100th pair it must end.
        if (int(raw.size()) == kMaxLines) {
            if (reader.atEnd())
                break;
            // atEnd() is also false after a read error, so this is asked before the file is blamed
            // for an extra line.
            if (reader.failed())
                return LoadFailure{LoadError::ReadFailed, kMaxLines, {}};
            return LoadFailure{LoadError::TooManyLines, kMaxLines + 1, {}};
        }
        const LineReader::Status status = reader.next(line);
        if (status == LineReader::Status::Failed)
            return LoadFailure{LoadError::ReadFailed, int(raw.size()), {}};
        if (status == LineReader::Status::End)
            break;
        sniff.feed(line.constData(), line.size());
        raw.push_back(std::move(line));
        // Starts the next round with a fresh array, as the old one has been moved from.
        line = QByteArray();
    }
    // With 7 lines the seventh is a question without an answer, so the count is also the number of
    // the line to report.
    if (raw.size() % 2 != 0)
        return LoadFailure{LoadError::OddLineCount, int(raw.size()), {}};

    std::vector<QString> lines = decodeLines(raw, sniff);
    QuestionBank bank;
    bank.kol = std::int16_t(lines.size() / 2);
    // Slots count from 1 and lines from 0: pair 1 takes lines[0] and lines[1], pair 3 takes
    // lines[4] and lines[5]. Slot 0 is not filled.
    for (int n = 1; n <= bank.kol; ++n) {
        bank.Vopros[n] = std::move(lines[2 * n - 2]);
        bank.Otvet[n] = std::move(lines[2 * n - 1]);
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
        // Saved at once, before a later call can change errno.
        const int err = errno;
        // ENOTDIR means that a part of the path is no folder, which for the user is also a file
        // that is not there.
        if (err == ENOENT || err == ENOTDIR)
            return LoadFailure{LoadError::NotFound, 0, {}};
        return LoadFailure{LoadError::NotReadable, 0, systemReason(err)};
    }
    struct stat st {};
    // A folder can be opened for reading too, so a successful open() alone does not prove a
    // regular file.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return LoadFailure{LoadError::NotRegularFile, 0, {}};
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);

    QFile file;
    // Once this succeeds, the QFile owns the descriptor and closes it on every return below.
    if (!file.open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered, QFile::AutoCloseHandle)) {
        ::close(fd);
        return LoadFailure{LoadError::NotReadable, 0, file.errorString()};
    }
    LoadOutcome outcome = readQuestionBank(file);
    // Only a read error has a device message to add; a wrong line count is explained by its code
    // and line. The text is taken here, while the file object still exists.
    if (auto* failure = std::get_if<LoadFailure>(&outcome);
        failure && failure->error == LoadError::ReadFailed)
        failure->reason = file.errorString();
    return outcome;
}

QString describeFailure(const LoadFailure& failure, const QString& absolutePath)
{
    // The space and brackets belong to the reason, so a message without one has no gap or empty
    // brackets.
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
        // Path and reason go into a single arg() call, which fills both places in one pass: a "%2"
        // inside the path is not taken for a placeholder.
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
