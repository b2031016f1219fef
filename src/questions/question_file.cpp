/*
 * Turns a file of alternating question and answer lines into a QuestionBank, or into a LoadFailure
 * that the second half words for the host in Russian. readQuestionFile() opens the path;
 * readQuestionBank() then reads the lines, has questionFileFault() judge them and only after that
 * lets bankOf() pair them by position. A failure's `error` decides which of its other fields mean
 * something, so the code that sets a field and describeFailure(), which reads it, have to change
 * together. Nothing is remembered between calls, and an opened descriptor closes with the QFile
 * that took it over.
 */
#include "questions/question_file.h"

#include "questions/file_text.h"
#include "questions/owned_bytes.h"
#include "questions/picture_file.h"
#include "questions/picture_naming.h"
#include "questions/spreadsheet_rows.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString systemReason(int err) { return QString::fromLocal8Bit(std::strerror(err)); }

LoadFailure failed(LoadError error, int line = 0, QString reason = {})
{
    // The fields after `reason` keep the defaults of their declarations; a caller whose error
    // needs `column`, `document`, `likely` or `spreadsheet` sets it on the result.
    return LoadFailure{error, line, std::move(reason)};
}

// The pairs in their slots, each text a view of the file's bytes in its line's encoding; the
// name of a picture at the end of a line is no part of its text. Every encoding a line may be
// in writes the ASCII of a name as ASCII (UTF-16 is kept as UTF-8), so the name is found in
// the line's bytes.
QuestionBank bankOf(const FileText& file, const QString& folder)
{
    QuestionBank bank;
    // Whole pairs only: 7 lines would give 3. readQuestionBank() has refused odd counts before
    // this, and 200 lines make 100, well within 16 bits.
    bank.kol = std::int16_t(file.lines.size() / 2);
    for (std::size_t n = 0; n < file.lines.size(); ++n) {
        const QByteArrayView whole = file.bytes->view(file.lines[n].begin, file.lines[n].size);
        // The test gets the name as bytes, so it is decoded in this line's own encoding before the
        // folder is asked. An empty folder answers no without touching the disk.
        const picture_naming::Split parts = picture_naming::split(whole, [&](QByteArrayView name) {
            return !folder.isEmpty() && namesAFile(folder, text::decode(name, file.encodings[n]));
        });
        const int slot = int(n / 2) + 1;
        TextTable& table = n % 2 == 0 ? bank.Vopros : bank.Otvet;
        table.set(slot,
                  StoredText(file.bytes, file.lines[n].begin, parts.textSize, file.encodings[n]));
        // The name's offsets count from the start of the line, not of the file, hence `whole` here
        // and not file.bytes.
        if (parts.names())
            bank.pictures.set(
                n % 2 == 0 ? PictureSide::Question : PictureSide::Answer, slot,
                text::decode(whole.sliced(parts.nameBegin, parts.nameSize), file.encodings[n]));
    }
    // `pictures.folder` is still unset here; readQuestionFile() fills it in.
    return bank;
}

} // namespace

LoadFailure failureOfRefusal(const FileRefusal& refusal)
{
    using Why = FileRefusal::Why;
    switch (refusal.why) {
    // The reason stays empty on purpose of the caller: readQuestionFile() puts the device's own
    // error text into an empty one. NoMemory below brings its reason along, so that text does not
    // replace it.
    case Why::ReadFailed: return failed(LoadError::ReadFailed, int(refusal.line));
    case Why::NoMemory:
        return failed(LoadError::ReadFailed, int(refusal.line), systemReason(ENOMEM));
    case Why::Document: {
        LoadFailure failure = failed(LoadError::NotText);
        failure.document = refusal.document;
        return failure;
    }
    case Why::Utf16Unsure: return failed(LoadError::Utf16Unsure);
    case Why::Unsure: {
        LoadFailure failure = failed(LoadError::UnsureEncoding);
        failure.likely = refusal.likely;
        return failure;
    }
    case Why::MixedLine: {
        LoadFailure failure = failed(LoadError::MixedLine, int(refusal.line));
        failure.column = int(refusal.column);
        return failure;
    }
    }
    // Reached only by a value outside the enumerators. With no default in the switch, a compiler
    // can warn when a new Why has no case.
    return failed(LoadError::ReadFailed);
}

// These are the four errors questionFileFault() can return. linesFault() and linesAdvice() have
// wording for the same four, so a new rule about lines needs an entry in each.
bool isFaultOfLines(LoadError error)
{
    return error == LoadError::OddLineCount || error == LoadError::LastLineEmpty ||
           error == LoadError::Spreadsheet || error == LoadError::TooManyLines;
}

std::optional<LoadFailure> questionFileFault(const FileText& file)
{
    // A spreadsheet first: whatever its lines, the advice for it is the import.
    if (const Spreadsheet spreadsheet = spreadsheetOf(file)) {
        LoadFailure failure = failed(LoadError::Spreadsheet, 1);
        failure.spreadsheet = spreadsheet;
        return failure;
    }
    // The file may end after any whole pair; once line 201 has begun it is refused.
    if (file.cutShort)
        return failed(LoadError::TooManyLines, kMaxLines + 1);
    // Parity means something only for a file read to its end, so `cutShort` is settled first. No
    // lines at all count as even: that is no fault, gives a bank with kol 0, and keeps back()
    // below from being called on an empty list.
    const int count = int(file.lines.size());
    if (count % 2 == 0)
        return std::nullopt;
    // Both faults carry the line count, which is also the number of the last line. A question, its
    // answer and an empty line give LastLineEmpty with 3; a question, its answer and another
    // question give OddLineCount with 3.
    const bool lastEmpty = file.lines.back().size == 0;
    return failed(lastEmpty ? LoadError::LastLineEmpty : LoadError::OddLineCount, count);
}

LoadOutcome readQuestionBank(QIODevice& in, const QString& folder)
{
    std::variant<FileText, FileRefusal> read = readFileText(in, kMaxLines);
    if (const auto* refusal = std::get_if<FileRefusal>(&read))
        return failureOfRefusal(*refusal);
    const FileText& file = std::get<FileText>(read);
    // Has to come before bankOf(), which pairs by position alone and reports nothing: an odd last
    // line would sit in a slot beyond `kol`.
    if (std::optional<LoadFailure> fault = questionFileFault(file))
        return *fault;
    return bankOf(file, folder);
}

// Until file.open() succeeds the descriptor belongs to this function, and each failing path after
// ::open() closes it by hand; from then on `file` closes it.
std::optional<LoadFailure> openQuestionFile(const QString& path, QFile& file)
{
    // O_NONBLOCK keeps a pipe from holding the program at open(); fstat on the opened file
    // then decides, so what is checked is what is read.
    const QByteArray native = QFile::encodeName(path);
    // O_CLOEXEC keeps the descriptor from leaking into programs started while the file is open.
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // Saved at once, since a later library call may overwrite errno.
        const int err = errno;
        // ENOTDIR means a part of the path that should be a folder is a file, as in
        // "notes.txt/tur"; for the host that too is a file not found.
        if (err == ENOENT || err == ENOTDIR)
            return LoadFailure{LoadError::NotFound, 0, {}};
        // A socket, or a device with nothing behind it, cannot even be opened.
        if (err == ENXIO || err == ENODEV)
            return LoadFailure{LoadError::NotRegularFile, 0, {}};
        return LoadFailure{LoadError::NotReadable, 0, systemReason(err)};
    }
    struct stat st {};
    // A folder opens for reading without an error, so it is turned away here and not by the errno
    // checks above.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return LoadFailure{LoadError::NotRegularFile, 0, {}};
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);

    // The file is opened on the descriptor already checked, not by its path again, which could by
    // now name another file. Unbuffered leaves QFile without a read buffer of its own.
    if (!file.open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered, QFile::AutoCloseHandle)) {
        ::close(fd);
        return LoadFailure{LoadError::NotReadable, 0, file.errorString()};
    }
    return std::nullopt;
}

LoadOutcome readQuestionFile(const QString& path)
{
    QFile file;
    if (std::optional<LoadFailure> failure = openQuestionFile(path, file))
        return *failure;
    // A relative path is resolved against the current folder. Symbolic links are not followed, so
    // for a linked question file the pictures are looked for beside the link.
    const QString folder = QFileInfo(path).absolutePath();
    LoadOutcome outcome = readQuestionBank(file, folder);
    if (auto* bank = std::get_if<QuestionBank>(&outcome))
        bank->pictures.folder = folder;
    // Asked while `file` is still open and holds the error of its last operation. A reason already
    // set, such as the one for lack of memory, is kept.
    if (auto* failure = std::get_if<LoadFailure>(&outcome);
        failure && failure->error == LoadError::ReadFailed && failure->reason.isEmpty())
        failure->reason = file.errorString();
    return outcome;
}

namespace {

// How to save a file as plain text, in the words of the editors hosts use.
const QString kSaveAsText = QStringLiteral(
    "Сохраните вопросы как обычный текст: в Блокноте — «Файл → Сохранить как», кодировка "
    "«UTF-8»; в Word — «Сохранить как», тип «Обычный текст (*.txt)», кодировка «Юникод "
    "(UTF-8)»; в LibreOffice — «Сохранить как», тип «Текст (*.txt)». Назовите файл «tur», без "
    "расширения, и положите его на место этого, или откройте табло с ним: triviada ФАЙЛ.");
// Shared by the advice for a spreadsheet and the message for a file that is not text.
const QString kOneLineEach = QStringLiteral(
    "Табло читает вопрос и ответ на отдельных строках: строка 1 — вопрос 1, строка 2 — ответ на "
    "него, строка 3 — вопрос 2, и так далее.");

} // namespace

// The names are lower-case nouns in the nominative, because describeFailure() sets them in
// mid-sentence after «а».
QString documentNameOf(FileKind::Document document)
{
    using Document = FileKind::Document;
    switch (document) {
    case Document::Word: return QStringLiteral("документ Word (.docx)");
    case Document::Excel: return QStringLiteral("таблица Excel (.xlsx)");
    case Document::PowerPoint: return QStringLiteral("презентация PowerPoint (.pptx)");
    case Document::Writer: return QStringLiteral("документ LibreOffice Writer (.odt)");
    case Document::Calc: return QStringLiteral("таблица LibreOffice Calc (.ods)");
    case Document::Zip: return QStringLiteral("архив ZIP");
    case Document::OldOffice: return QStringLiteral("документ Word или таблица Excel (.doc, .xls)");
    case Document::Rtf: return QStringLiteral("документ RTF (WordPad, Word)");
    case Document::Pdf: return QStringLiteral("документ PDF");
    case Document::Picture: return QStringLiteral("картинка");
    case Document::Program: return QStringLiteral("программа");
    case Document::Compressed: return QStringLiteral("сжатый архив");
    case Document::WebPage: return QStringLiteral("веб-страница (HTML)");
    case Document::None: break;
    }
    return QStringLiteral("не текст");
}

QString encodingNameOf(text::Encoding encoding)
{
    switch (encoding) {
    case text::Encoding::Utf8: return QStringLiteral("UTF-8");
    case text::Encoding::Windows1251: return QStringLiteral("Windows-1251");
    case text::Encoding::Cp866: return QStringLiteral("DOS (866)");
    case text::Encoding::Koi8R: return QStringLiteral("KOI8-R");
    }
    return {};
}

namespace {

// In the instrumental case, to follow «разделены» in linesFault().
QString cellsSplitBy(char separator)
{
    switch (separator) {
    case '\t': return QStringLiteral("табуляцией");
    case ';': return QStringLiteral("знаком «;»");
    default: return QStringLiteral("знаком «,»");
    }
}

// What told a spreadsheet from question lines, beyond cells split alike in every row.
QString spreadsheetSigns(const Spreadsheet& sheet)
{
    QStringList signs;
    if (sheet.named)
        signs << QStringLiteral("первая строка «sep=» называет разделитель");
    if (sheet.headings)
        signs << QStringLiteral("первая строка — заголовки «Вопрос», «Ответ»");
    if (sheet.numbers)
        signs << QStringLiteral("в первом столбце номера вопросов");
    if (sheet.quotedBreaks)
        signs << QStringLiteral("в ячейках в кавычках есть переносы строк");
    // The leading space belongs to the result, so the sentence it is appended to has no stray
    // blank when there are no signs.
    return signs.isEmpty() ? QString()
                           : QStringLiteral(" (%1)").arg(signs.join(QStringLiteral("; ")));
}

// What to do about a fault of the lines. A spreadsheet gets no advice about its lines: any
// line added or deleted in it would shift its questions into answers.
QString linesAdvice(LoadError error)
{
    switch (error) {
    case LoadError::TooManyLines:
        return QStringLiteral("Удалите лишние строки или разделите вопросы на два файла.");
    case LoadError::OddLineCount:
        return QStringLiteral("Допишите ответ следующей строкой или удалите лишнюю строку.");
    case LoadError::LastLineEmpty: return QStringLiteral("Удалите пустую строку в конце файла.");
    case LoadError::Spreadsheet:
        // arg() applies to the second literal alone, as a member call binds tighter than +. The
        // command's name comes from the constant, not typed out here.
        return kOneLineEach +
               QStringLiteral(" Откройте таблицу в редакторе вопросов (triviada --edit) командой "
                              "«%1»: он разнесёт вопросы и ответы по строкам и сохранит файл "
                              "для табло.")
                   .arg(QString::fromUtf8(kImportCommandName));
    default: return {};
    }
}

} // namespace

QString linesFault(const LoadFailure& failure)
{
    const QString line = QString::number(failure.line);
    switch (failure.error) {
    case LoadError::TooManyLines:
        // The limits 200 and 100 are written out in the text; a change of kMaxPairs does not reach
        // them.
        return QStringLiteral("в файле больше 200 строк: строка %1 лишняя, а вопросов с ответами "
                              "может быть не больше 100 (200 строк)")
            .arg(line);
    case LoadError::OddLineCount:
        // One arg() fills both places, since it replaces each occurrence of the lowest-numbered
        // marker.
        return QStringLiteral("в файле нечётное число строк: %1, у вопроса в строке %1 нет "
                              "строки с ответом")
            .arg(line);
    case LoadError::LastLineEmpty:
        return QStringLiteral("последняя строка файла (%1) пустая, и из-за неё строк нечётное "
                              "число")
            .arg(line);
    case LoadError::Spreadsheet:
        return QStringLiteral("это строки таблицы: ячейки в них разделены %1, как таблицу "
                              "сохраняют Excel, LibreOffice Calc и Google Таблицы%2")
            .arg(cellsSplitBy(failure.spreadsheet.separator),
                 spreadsheetSigns(failure.spreadsheet));
    default: return {};
    }
}

QString describeFailure(const LoadFailure& failure, const QString& absolutePath)
{
    const QString reason =
        failure.reason.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(failure.reason);
    const QString line = QString::number(failure.line);
    switch (failure.error) {
    case LoadError::NotFound:
        return QStringLiteral("Не найден файл вопросов «%1». Положите файл «tur» с вопросами и "
                              "ответами в папку, из которой запускается программа, или назовите "
                              "табло свой файл: triviada ФАЙЛ.")
            .arg(absolutePath);
    case LoadError::NotRegularFile:
        return QStringLiteral("«%1» — не обычный файл (папка, канал или устройство). Файл "
                              "вопросов «tur» должен быть текстовым файлом.")
            .arg(absolutePath);
    case LoadError::NotReadable:
        // Both values go in by one arg() call, which fills all markers in a single pass. With
        // chained calls a path such as "/games/%2/tur" would have its own "%2" replaced by the
        // reason.
        return QStringLiteral("Не удаётся открыть файл вопросов «%1» для чтения%2. Проверьте, "
                              "что файл можно прочесть (права на файл).")
            .arg(absolutePath, reason);
    case LoadError::ReadFailed:
        // `line` counts the lines read before the failure, so 0 means that not even the first was
        // read.
        return QStringLiteral("Ошибка чтения файла вопросов «%1» после строки %2%3. Скопируйте "
                              "файл заново или положите его на другой диск.")
            .arg(absolutePath, line, reason);
    case LoadError::TooManyLines:
    case LoadError::OddLineCount:
    case LoadError::LastLineEmpty:
    case LoadError::Spreadsheet:
        return QStringLiteral("Файл вопросов «%1»: %2. %3")
            .arg(absolutePath, linesFault(failure), linesAdvice(failure.error));
    case LoadError::NotText:
        return QStringLiteral("Файл вопросов «%1» — не текстовый файл, а %2. %3 %4")
            .arg(absolutePath, documentNameOf(failure.document), kOneLineEach, kSaveAsText);
    case LoadError::Utf16Unsure:
        return QStringLiteral("Файл вопросов «%1» похож на текст в кодировке UTF-16 без метки "
                              "порядка байтов, но прочесть его наверняка нельзя: с первой строки "
                              "в нём есть не только буквы. %2")
            .arg(absolutePath, kSaveAsText);
    case LoadError::UnsureEncoding:
        return QStringLiteral("Файл вопросов «%1» не в UTF-8, и по его тексту нельзя понять "
                              "наверняка, в какой он кодировке: скорее всего, в %2, а может "
                              "быть, в Windows-1251. Откройте файл в редакторе, где он читается "
                              "правильно, и сохраните его заново. %3")
            .arg(absolutePath, encodingNameOf(failure.likely), kSaveAsText);
    case LoadError::MixedLine:
        return QStringLiteral("В файле вопросов «%1» строка %2 записана в двух кодировках: в "
                              "ней есть буквы в UTF-8, а с %3-го знака идут байты не в UTF-8 "
                              "(вставлены из файла в другой кодировке). Наберите эту строку "
                              "заново и сохраните файл в кодировке UTF-8.")
            .arg(absolutePath, line, QString::number(failure.column));
    }
    return {};
}
