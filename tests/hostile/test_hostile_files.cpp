// Question files that try to hurt the board. A file either loads and the board shows its texts
// exactly as they stand, NUL bytes, control characters and markup included, or the program
// ends with its clear message and status 1. Never a crash, never a hang, and no runaway use of
// memory.
#include "test_support.h"
#include "unprivileged.h"

#include "board/board_window.h"
#include "questions/question_file.h"

#include <QAccessible>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <optional>
#include <vector>

namespace {

// Generous bounds against a hang or a runaway, not performance targets.
constexpr int kHangGuardMs = 60000;
constexpr long kMostMemoryKb = 1024L * 1024L; // 1 GiB
#ifdef TRIVIADA_SANITIZED
// The sanitizers' shadow memory and quarantine come on top of the program's own.
constexpr long kMemoryAllowanceFactor = 3;
#else
constexpr long kMemoryAllowanceFactor = 1;
#endif

// The bytes of a string literal, NULs included.
template <std::size_t N>
QByteArray bytesOf(const char (&text)[N])
{
    return QByteArray(text, qsizetype(N - 1));
}

// The text of a UTF-16 literal, NULs included.
template <std::size_t N>
QString textOf(const char16_t (&text)[N])
{
    return QString(reinterpret_cast<const QChar*>(text), qsizetype(N - 1));
}

// What the program did with a file, seen from outside.
struct Run {
    bool exited = false; // ended by itself (else: still running when it was stopped)
    int status = -1;     // its exit status when it ended by itself
    int signal = 0;      // the signal that ended it by itself, if one did
    bool hung = false;   // neither ended nor opened the board within the hang guard
    bool boardOpened = false;
    bool runaway = false; // stopped for using too much memory
    long maxRssKb = 0;
    QByteArray err;
};

// The resident memory of a running process, in KiB; 0 when it cannot be read.
long residentKb(pid_t pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

// Only once the child runs the program (until exec it is a copy of this test, which has the
// plugin loaded itself).
bool mapsPlatformPlugin(pid_t pid, const QString& program)
{
    if (QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).canonicalFilePath() !=
        QFileInfo(program).canonicalFilePath())
        return false;
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libqoffscreen");
}

// Runs the built program in `dir` on the offscreen platform. When it opens the board (its
// platform plugin is loaded, so start-up is past the loader) it is given a moment, then
// stopped with SIGTERM. `asNobody`: run as the unprivileged user instead of this one.
Run runProgram(const QString& dir, const QString& program = QStringLiteral(TRIVIADA_PROGRAM),
               bool asNobody = false)
{
    Run run;
    // Everything the child needs is made before fork(): after it, only exec is safe.
    const QByteArray where = QFile::encodeName(dir);
    std::vector<QByteArray> environment;
    for (char** entry = environ; *entry; ++entry) {
        const QByteArray variable(*entry);
        if (!variable.startsWith("QT_QPA_PLATFORM=") && !variable.startsWith("DISPLAY=") &&
            !variable.startsWith("WAYLAND_DISPLAY=") && !variable.startsWith("XDG_RUNTIME_DIR="))
            environment.push_back(variable);
    }
    environment.push_back("QT_QPA_PLATFORM=offscreen");
    environment.push_back("XDG_RUNTIME_DIR=" + QFile::encodeName(QFileInfo(dir).absolutePath()));
    std::vector<char*> envp;
    for (QByteArray& variable : environment)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    QByteArray path = QFile::encodeName(program);
    char* const argv[] = {path.data(), nullptr};

    int errPipe[2];
    if (::pipe2(errPipe, O_CLOEXEC) != 0)
        return run;
    const int null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(errPipe[1], STDERR_FILENO);
        ::dup2(null, STDIN_FILENO);
        ::dup2(null, STDOUT_FILENO);
        if (::chdir(where.constData()) != 0 || (asNobody && !unprivileged::dropToNobody()))
            ::_exit(126);
        ::execve(path.constData(), argv, envp.data());
        ::_exit(127);
    }
    ::close(null);
    ::close(errPipe[1]);

    QElapsedTimer clock;
    clock.start();
    qint64 openedAt = -1;
    bool errOpen = true;
    for (;;) {
        int status = 0;
        rusage usage{};
        const pid_t done = ::wait4(child, &status, WNOHANG, &usage);
        if (done == child) {
            run.exited = true;
            run.maxRssKb = usage.ru_maxrss;
            if (WIFEXITED(status))
                run.status = WEXITSTATUS(status);
            else if (WIFSIGNALED(status))
                run.signal = WTERMSIG(status);
            break;
        }
        if (openedAt < 0 && mapsPlatformPlugin(child, program))
            openedAt = clock.elapsed();
        const bool settled = openedAt >= 0 && clock.elapsed() - openedAt > 500;
        const bool tooLong = clock.elapsed() > kHangGuardMs;
        // A program that reads without end is stopped before it takes the machine's memory.
        run.runaway = residentKb(child) > kMostMemoryKb * kMemoryAllowanceFactor;
        if (settled || tooLong || run.runaway) {
            run.boardOpened = openedAt >= 0;
            run.hung = !run.boardOpened && !run.runaway;
            ::kill(child, SIGTERM);
            if (::wait4(child, &status, 0, &usage) == child)
                run.maxRssKb = usage.ru_maxrss;
            break;
        }
        pollfd watch{errPipe[0], POLLIN, 0};
        if (errOpen && ::poll(&watch, 1, 20) > 0) {
            char buffer[4096];
            const ssize_t got = ::read(errPipe[0], buffer, sizeof buffer);
            if (got > 0)
                run.err.append(buffer, got);
            else
                errOpen = false;
        } else if (!errOpen) {
            ::usleep(20000);
        }
    }
    char buffer[4096];
    ssize_t got;
    while (errOpen && (got = ::read(errPipe[0], buffer, sizeof buffer)) > 0)
        run.err.append(buffer, got);
    ::close(errPipe[0]);
    return run;
}

// Whether a text has a character one can see: a letter, a figure, a mark of punctuation or a
// symbol (a control character is shown as one), not only spaces and combining marks.
bool hasVisibleCharacter(const QString& text)
{
    for (const QChar c : QStringView(text).left(4096))
        if (c.isLetterOrNumber() || c.isPunct() || c.isSymbol())
            return true;
    return false;
}

// The pixels a label paints in its text colour, from its picture as it is drawn on the
// screen; none when it draws no text.
int inkPixels(QLabel* label)
{
    const QImage picture = label->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QColor ink = label->palette().color(QPalette::WindowText);
    int count = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QColor pixel = picture.pixelColor(x, y);
            count += std::abs(pixel.red() - ink.red()) + std::abs(pixel.green() - ink.green()) +
                         std::abs(pixel.blue() - ink.blue()) <
                     48;
        }
    return count;
}

bool makeSocketFile(const QString& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    if (size_t(name.size()) >= sizeof address.sun_path) {
        ::close(fd);
        return false;
    }
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd); // the socket file stays behind
    return bound;
}

bool writeLines(const QString& path, const QByteArray& question, qsizetype repeat,
                const QByteArray& answer, const QByteArray& lineEnd)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // Large lines go out in pieces of about 1 MiB, so the test never holds the file twice.
    const qsizetype perPiece =
        std::max<qsizetype>(1, (1 << 20) / std::max<qsizetype>(1, question.size()));
    const QByteArray piece = question.repeated(std::min(repeat, perPiece));
    for (qsizetype done = 0; done < repeat;) {
        const qsizetype now = std::min(repeat - done, perPiece);
        const QByteArray& bytes = now == perPiece ? piece : question.repeated(now);
        if (file.write(bytes) != bytes.size())
            return false;
        done += now;
    }
    const QByteArray rest = lineEnd + answer + lineEnd;
    return file.write(rest) == rest.size();
}

// Puts a hostile "tur" at `path`.
bool makeHostile(const QString& kind, const QByteArray& bytes, const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    if (kind == "file")
        return writeFile(path, bytes);
    if (kind == "folder")
        return QDir().mkdir(path);
    if (kind == "folder with tur")
        return QDir().mkdir(path) && writeFile(path + "/tur", "q\na\n");
    if (kind == "fifo")
        return ::mkfifo(native.constData(), 0600) == 0;
    if (kind == "link")
        return ::symlink(bytes.constData(), native.constData()) == 0;
    if (kind == "socket")
        return makeSocketFile(path);
    if (kind == "unreadable")
        return writeFile(path, bytes) && ::chmod(native.constData(), 0) == 0;
    if (kind == "100 MB line") // Windows-1251 "Абв " a hundred megabytes long
        return writeLines(path, QByteArray("\xC0\xE1\xE2 "), 25 * (1 << 20), QByteArray("\xC4\xE0"),
                          QByteArray("\r\n"));
    qFatal("no such kind of file: %s", qPrintable(kind));
}

} // namespace

class HostileFilesTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void textsAreShownExactly_data();
    void textsAreShownExactly();
    void theProgramRefusesOrOpens_data();
    void theProgramRefusesOrOpens();
};

void HostileFilesTest::initTestCase() { prepareApplication(); }

void HostileFilesTest::textsAreShownExactly_data()
{
    // clang-format off
    QTest::addColumn<QByteArray>("questionBytes");
    QTest::addColumn<qsizetype>("repeat"); // the question line is questionBytes this many times
    QTest::addColumn<QByteArray>("answerBytes");
    QTest::addColumn<QByteArray>("lineEnd");
    QTest::addColumn<QString>("questionPiece"); // what one questionBytes reads as
    QTest::addColumn<QString>("answer");
    // What the strips show of them, to the eye and to a screen reader: the same texts, each
    // control character as its symbol from Unicode's Control Pictures, a tab as a space.
    QTest::addColumn<QString>("questionPieceShown");
    QTest::addColumn<QString>("answerShown");

    QTest::newRow("NUL bytes inside and around the texts")
        << cp1251("Вопрос").append('\0').append(cp1251("с нулём")).append('\0') << qsizetype(1)
        << QByteArray(2, '\0') << QByteArray("\r\n") << textOf(u"Вопрос\0с нулём\0")
        << textOf(u"\0\0") << QString::fromUtf8("Вопрос␀с нулём␀") << QString::fromUtf8("␀␀");
    QTest::newRow("bytes invalid in UTF-8 read as Windows-1251")
        << QByteArray("\xC3\x28 \xA0\xA1") << qsizetype(1) << QByteArray("\xC0\xAF")
        << QByteArray("\n") << QString::fromUtf8("Г( \u00A0\u040E") << QString::fromUtf8("АЇ")
        << QString::fromUtf8("Г( \u00A0\u040E") << QString::fromUtf8("АЇ");
    // Among Russian words, so that the file is surely Windows-1251.
    QTest::newRow("a surrogate, a code point beyond Unicode, the unassigned 0x98")
        << cp1251("Вопрос ").append("\xED\xA0\x80") << qsizetype(1)
        << cp1251("Ответ ").append("\xF4\x90\x80\x80\x98") << QByteArray("\r\n")
        << QString::fromUtf8("Вопрос н\u00A0Ђ") << QString::fromUtf8("Ответ ф\u0452\u0402\u0402\uFFFD")
        << QString::fromUtf8("Вопрос н\u00A0Ђ") << QString::fromUtf8("Ответ ф\u0452\u0402\u0402\uFFFD");
    QTest::newRow("markup, entities and mnemonics are plain text")
        << QByteArray("<b>bold</b> <img src=\"x.png\"> &amp; &Alt <a href='#'>link</a>")
        << qsizetype(1) << QByteArray("<script>alert(1)</script>&&") << QByteArray("\r\n")
        << QString("<b>bold</b> <img src=\"x.png\"> &amp; &Alt <a href='#'>link</a>")
        << QString("<script>alert(1)</script>&&")
        << QString("<b>bold</b> <img src=\"x.png\"> &amp; &Alt <a href='#'>link</a>")
        << QString("<script>alert(1)</script>&&");
    QTest::newRow("control characters other than line breaks stay in the text")
        << QByteArray("\t\x1b[31mred\x1b[0m\a\b\v\f\x7f\x01") << qsizetype(1)
        << QByteArray("\x1b]0;title\a") << QByteArray("\n")
        << QString("\t\x1b[31mred\x1b[0m\a\b\v\f\x7f\x01") << QString("\x1b]0;title\a")
        << QString::fromUtf8(" ␛[31mred␛[0m␇␈␋␌␡␁") << QString::fromUtf8("␛]0;title␇");
    QTest::newRow("direction overrides, zero-width and combining marks in UTF-8")
        << QString::fromUtf8("\u202Eтекст\u202C\u200B\u2066\uFEFFа\u0301\u0301\u0301").toUtf8()
        << qsizetype(1) << QString(300, QChar(0x0301)).toUtf8() << QByteArray("\r\n")
        << QString::fromUtf8("\u202Eтекст\u202C\u200B\u2066\uFEFFа\u0301\u0301\u0301")
        << QString(300, QChar(0x0301))
        << QString::fromUtf8("\u202Eтекст\u202C\u200B\u2066\uFEFFа\u0301\u0301\u0301")
        << QString(300, QChar(0x0301));
    QTest::newRow("a line of spaces only")
        << QByteArray(" ") << qsizetype(200000) << QByteArray("\t") << QByteArray("\r\n")
        << QString(" ") << QString("\t") << QString(" ") << QString(" ");
    QTest::newRow("a 1 MB line of words")
        << cp1251("Какой знак запрещает стоянку? ") << qsizetype((1 << 20) / 30) << cp1251("Этот")
        << QByteArray("\r\n") << QString::fromUtf8("Какой знак запрещает стоянку? ")
        << QString::fromUtf8("Этот") << QString::fromUtf8("Какой знак запрещает стоянку? ")
        << QString::fromUtf8("Этот");
    QTest::newRow("a 1 MB line without a single space")
        << QByteArray("Ж") << qsizetype(1 << 20) << QByteArray("ж") << QByteArray("\n")
        << QString::fromUtf8("Ж") << QString::fromUtf8("ж") << QString::fromUtf8("Ж")
        << QString::fromUtf8("ж");
    QTest::newRow("a 100 MB line")
        << QByteArray("Zebra? ") << qsizetype(100 * (1 << 20) / 7) << QByteArray("Yes")
        << QByteArray("\r\n") << QString("Zebra? ") << QString("Yes") << QString("Zebra? ")
        << QString("Yes");
    // clang-format on
}

void HostileFilesTest::textsAreShownExactly()
{
    QFETCH(QByteArray, questionBytes);
    QFETCH(qsizetype, repeat);
    QFETCH(QByteArray, answerBytes);
    QFETCH(QByteArray, lineEnd);
    QFETCH(QString, questionPiece);
    QFETCH(QString, answer);
    QFETCH(QString, questionPieceShown);
    QFETCH(QString, answerShown);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(writeLines(dir.filePath("tur"), questionBytes, repeat, answerBytes, lineEnd));
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    const std::optional<LoadFailure> failure = Модуль1::LoadQuestions();
    QVERIFY(QDir::setCurrent(previous));
    QVERIFY2(!failure, failure ? qPrintable(describeFailure(*failure, dir.filePath("tur"))) : "");
    QCOMPARE(int(Модуль1::kol), 1);

    const QString question = questionPiece.repeated(repeat);
    // Compared by hand: a failing QCOMPARE would print a text of a hundred megabytes.
    QCOMPARE(Модуль1::Vopros[1].size(), question.size());
    QVERIFY2(Модуль1::Vopros[1] == question, "the question was not read exactly");
    QCOMPARE(Модуль1::Otvet[1], answer);

    RecordingSound sound;
    auto form = std::make_unique<Form1>(sound);
    form->Show();
    BoardWindow* window = form->controls().window();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QTest::mouseClick(window->button(control::number1), Qt::LeftButton);
    // The game's caption is the question exactly; the strip shows it, control characters as
    // their symbols, as long as it is: nothing cut.
    const Label caption = form->controls().label(control::questionStrip);
    QCOMPARE(caption.caption().size(), question.size());
    QVERIFY2(caption.caption() == question,
             "the question strip does not hold the question exactly");
    const QString questionShown = questionPieceShown.repeated(repeat);
    QLabel* strip = window->label(control::questionStrip);
    QCOMPARE(strip->text().size(), questionShown.size());
    QVERIFY2(strip->text() == questionShown, "the question strip does not show the question");
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(strip);
    QVERIFY(reader);
    QVERIFY2(reader->text(QAccessible::Name) == questionShown,
             "a screen reader is not handed what the strip shows");
    // Drawn with the text in place: the strip's pixels show it.
    QVERIFY2(!hasVisibleCharacter(questionShown) || inkPixels(strip) > 0,
             "the question strip draws none of its text");

    // The countdown played out by hand, then the answer.
    QPushButton* answerButton = window->button(control::showAnswer);
    for (int tick = 0; tick < 6 && !answerButton->isVisible(); ++tick)
        form->Timer1_Timer();
    QVERIFY(answerButton->isVisible());
    QTest::mouseClick(answerButton, Qt::LeftButton);
    QCOMPARE(form->controls().label(control::answerStrip).caption(), answer);
    QCOMPARE(window->label(control::answerStrip)->text(), answerShown);
    QCOMPARE(strip->text().size(), questionShown.size());
    QVERIFY2(!hasVisibleCharacter(answerShown) ||
                 inkPixels(window->label(control::answerStrip)) > 0,
             "the answer strip draws none of its text");
    QCOMPARE(sound.played.size(), 6);
    form.reset();
    loadBank({});
}

void HostileFilesTest::theProgramRefusesOrOpens_data()
{
    // clang-format off
    QTest::addColumn<QString>("kind");     // what "tur" is: see makeHostile()
    QTest::addColumn<QByteArray>("bytes"); // the content, for kinds that have one
    QTest::addColumn<bool>("opens");       // loads and opens the board; else refuses
    QTest::addColumn<QString>("message");  // the refusal's reason, after "ТРИВИАДА: "

    const QString notRegular = QStringLiteral("не обычный файл");
    const QString cannotOpen = QStringLiteral("Не удаётся открыть файл вопросов");
    QTest::newRow("a folder") << "folder" << QByteArray() << false << notRegular;
    QTest::newRow("a folder with a tur inside")
        << "folder with tur" << QByteArray() << false << notRegular;
    QTest::newRow("a FIFO nobody writes to") << "fifo" << QByteArray() << false << notRegular;
    QTest::newRow("a link to /dev/zero")
        << "link" << QByteArray("/dev/zero") << false << notRegular;
    QTest::newRow("a link to /dev/urandom")
        << "link" << QByteArray("/dev/urandom") << false << notRegular;
    QTest::newRow("a socket") << "socket" << QByteArray() << false << notRegular;
    QTest::newRow("a link to nowhere")
        << "link" << QByteArray("tur.gone") << false << QString("Не найден файл вопросов");
    QTest::newRow("a link to itself") << "link" << QByteArray("tur") << false << cannotOpen;
    QTest::newRow("201 lines of NUL bytes")
        << "file" << QByteArray("\0\n", 2).repeated(201) << false << QString("строка 201");
    QTest::newRow("one question without its answer")
        << "file" << bytesOf("\0\0\0") << false << QString("нечётное число строк: 1");
    // Run as nobody when the tests run as root, who reads it anyway.
    QTest::newRow("no read permission")
        << "unreadable" << QByteArray("q\na\n") << false << cannotOpen;
    QTest::newRow("NUL bytes and control characters")
        << "file" << bytesOf("\0\x1b[2J\0\n\a\b\n") << true << QString();
    QTest::newRow("a 100 MB line") << "100 MB line" << QByteArray() << true << QString();
    // clang-format on
}

void HostileFilesTest::theProgramRefusesOrOpens()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, opens);
    QFETCH(QString, message);

    QTemporaryDir top;
    QVERIFY(top.isValid());
    const QString dir = top.filePath("game");
    QVERIFY(QDir().mkdir(dir));
    const QString path = QDir(dir).absoluteFilePath("tur");
    QVERIFY(makeHostile(kind, bytes, path));

    // Root reads a file without read permission: that row runs as nobody, from a copy of
    // the program nobody may run, with the test's folder (its runtime folder) nobody's own.
    const bool asNobody = kind == "unreadable" && unprivileged::runningAsRoot();
    std::optional<unprivileged::Place> place;
    if (asNobody) {
        place.emplace(QStringLiteral(TRIVIADA_PROGRAM));
        QVERIFY(place->isValid() && unprivileged::Place::openToNobody(top.path()) &&
                ::chmod(QFile::encodeName(top.path()).constData(), 0700) == 0 &&
                ::chmod(QFile::encodeName(dir).constData(), 0755) == 0);
    }
    const Run run = asNobody ? runProgram(dir, place->program(), true) : runProgram(dir);
    const QString err = QString::fromUtf8(run.err);
    QVERIFY2(!run.hung, qPrintable("neither refused nor opened within the hang guard: " + err));
    QVERIFY2(!run.runaway, qPrintable("stopped for running away with memory: " + err));
    QVERIFY2(run.signal == 0,
             qPrintable(QStringLiteral("ended by signal %1: %2").arg(run.signal).arg(err)));
    QVERIFY2(run.maxRssKb < kMostMemoryKb * kMemoryAllowanceFactor,
             qPrintable(QStringLiteral("peak memory %1 KiB").arg(run.maxRssKb)));
    if (opens) {
        qInfo("peak memory %ld KiB", run.maxRssKb);
        QVERIFY2(run.boardOpened, qPrintable("the board did not open: " + err));
        QVERIFY2(!err.contains("ТРИВИАДА:"), qPrintable(err));
        return;
    }
    QVERIFY2(run.exited, qPrintable("the program opened the board: " + err));
    QCOMPARE(run.status, 1);
    QVERIFY2(err.startsWith("ТРИВИАДА: "), qPrintable(err));
    QVERIFY2(err.contains(message), qPrintable(err));
    QVERIFY2(err.contains(path), qPrintable(err));
}

QTEST_MAIN(HostileFilesTest)
#include "test_hostile_files.moc"
