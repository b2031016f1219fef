/*
 * Writes and reads a game's journal, a text of one record a line: a line with the format's name
 * and version, the game, perhaps its settings, then steps, undos, redos, button presses and the
 * result. Records after the first line get a checksum from checked(). read() splits the bytes,
 * checks the lines in order and replays the steps into a Timeline, against which a result is
 * compared. Game, settings and result records are written out again after parsing and must come
 * out the same, so a change to a writer changes what the reader accepts.
 */
#include "journal/journal.h"

#include "journal/digest_to_come.h"

#include <QFile>
#include <QList>

namespace journal {

namespace {

const QByteArray kMagic = QByteArrayLiteral("triviada-journal");

// The line is four hex digits, a space, the body and a line break; a checksum of 0x2f is written
// "002f". The body must hold no line break, as the reader splits there.
QByteArray checked(const QByteArray& body)
{
    const quint16 crc = qChecksum(body, Qt::ChecksumIso3309);
    return QByteArray::number(crc, 16).rightJustified(4, '0') + ' ' + body + '\n';
}

// timeField() compares with this text, so a change here makes times in older journals unreadable.
QByteArray timeText(const QDateTime& time)
{
    return time.toUTC().toString(Qt::ISODateWithMs).toLatin1();
}

// Records are split at spaces, so a space in a path has to become %20. The name is encoded first,
// which keeps the bytes the file system knows.
QByteArray pathText(const QString& path) { return QFile::encodeName(path).toPercentEncoding(); }

QByteArray gameBody(const Game& game)
{
    return "game " + timeText(game.started) + ' ' + game.questions.sha256 + ' ' +
           pathText(game.questions.path);
}

QByteArray resultBody(const Result& result)
{
    const Score& score = result.score;
    return "result " + QByteArray::number(score.team1) + ' ' + QByteArray::number(score.team2) +
           ' ' + QByteArray::number(score.wrong) + ' ' + timeText(result.finished) + ' ' +
           result.line.toUtf8().toPercentEncoding();
}

QByteArray settingsBody(const game_settings::Settings& settings)
{
    return "settings " + game_settings::write(settings).toPercentEncoding();
}

} // namespace

QuestionFile questionFile(const QString& absolutePath)
{
    QFile file(absolutePath);
    // Never set: the digest is made on the calling thread, to the end. A file that does not open
    // gives an empty one.
    const std::atomic<bool> never{false};
    if (!file.open(QIODevice::ReadOnly))
        return {absolutePath, {}};
    return {absolutePath, sha256Of(file, never)};
}

// Returns without reading the file, and starts no thread either: that waits for begin() or
// settleDigest(). Until settleDigest() the sha256 is empty, so it has to run before openingLines()
// writes the field.
QuestionFile questionFileLater(const QString& absolutePath)
{
    return {absolutePath, {}, std::make_shared<DigestToCome>(absolutePath)};
}

// Waits for the digest if it is still being made. Dropping the pointer makes a second call return
// at once; copies that share the object can still take the digest from it.
void settleDigest(QuestionFile& file)
{
    if (!file.sha256ToCome)
        return;
    file.sha256 = file.sha256ToCome->take();
    file.sha256ToCome.reset();
}

QByteArray openingLines(const Game& game)
{
    // The first line carries no checksum: readMagic() compares its text instead.
    QByteArray lines = kMagic + ' ' + QByteArray::number(kVersion) + '\n' + checked(gameBody(game));
    if (game.settings)
        lines += checked(settingsBody(*game.settings));
    return lines;
}

QByteArray stepLine(const QByteArray& control) { return checked("do " + control); }
QByteArray undoLine() { return checked("undo"); }
QByteArray redoLine() { return checked("redo"); }
QByteArray buzzLine(int team, int place)
{
    return checked("buzz " + QByteArray::number(team) + ' ' + QByteArray::number(place));
}
QByteArray resultLine(const Result& result) { return checked(resultBody(result)); }

namespace {

// One line of the file, without its line break.
struct Line {
    QByteArrayView text;
    bool whole; // ends in a line break
};

// The views point into `bytes` and must not outlive it. "a\nb" gives "a", whole, and "b", not
// whole; "a\n" gives "a" alone, with no empty line after it.
QList<Line> splitLines(QByteArrayView bytes)
{
    QList<Line> lines;
    qsizetype start = 0;
    while (start < bytes.size()) {
        const qsizetype end = bytes.indexOf('\n', start);
        if (end < 0) {
            lines.append({bytes.sliced(start), false});
            break;
        }
        lines.append({bytes.sliced(start, end - start), true});
        start = end + 1;
    }
    return lines;
}

// The body of a line whose checksum holds, or nothing.
std::optional<QByteArray> checkedBody(QByteArrayView text)
{
    // Four digits and the space come before the body, which may be empty.
    if (text.size() < 5 || text[4] != ' ')
        return std::nullopt;
    const QByteArray body = text.sliced(5).toByteArray();
    // Making the line anew tests the checksum and its spelling together: the right number in
    // capital hex digits is refused too.
    if (checked(body) != text.toByteArray() + '\n')
        return std::nullopt;
    return body;
}

QString atLine(int number, const QString& what)
{
    return QStringLiteral("строка %1: %2").arg(number).arg(what);
}

// Takes only the spelling QByteArray::number() gives: toInt() would also read "007" or "+7", but
// neither comes back the same. Negative numbers are refused.
std::optional<int> numberField(const QByteArray& field)
{
    bool ok = false;
    const int value = field.toInt(&ok);
    if (!ok || value < 0 || QByteArray::number(value) != field)
        return std::nullopt;
    return value;
}

// A valid time in another spelling, such as one with an offset in place of UTC, is refused, as it
// does not come back from timeText() the same.
std::optional<QDateTime> timeField(const QByteArray& field)
{
    const QDateTime time = QDateTime::fromString(QString::fromLatin1(field), Qt::ISODateWithMs);
    if (!time.isValid() || timeText(time) != field)
        return std::nullopt;
    return time;
}

// A SHA-256 has 32 bytes, so 64 digits, in the lower case that toHex() writes.
bool isDigest(const QByteArray& field)
{
    if (field.size() != 64)
        return false;
    for (char c : field)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

// What the first line says of the file, or the fault.
QString readMagic(const QList<Line>& lines)
{
    const QByteArray expected = kMagic + ' ' + QByteArray::number(kVersion);
    if (lines.isEmpty() || !lines[0].whole) {
        // With no line break yet, the writing of the first line may have been cut off. An empty
        // file or one holding just "triviada-jo" is a start of the expected line and counts as an
        // empty journal; other text is foreign.
        const QByteArrayView start = lines.isEmpty() ? QByteArrayView() : lines[0].text;
        if (expected.startsWith(start))
            return QStringLiteral("журнал пуст: игра не успела начаться");
        return QStringLiteral("это не журнал игры ТРИВИАДА");
    }
    const QList<QByteArray> fields = lines[0].text.toByteArray().split(' ');
    if (fields.size() != 2 || fields[0] != kMagic || !numberField(fields[1]))
        return QStringLiteral("это не журнал игры ТРИВИАДА");
    const int version = *numberField(fields[1]);
    if (version > kVersion)
        return QStringLiteral("журнал записан более новой версией программы (версия журнала %1, "
                              "эта программа читает версию %2)")
            .arg(version)
            .arg(kVersion);
    // An older version gets the same answer as a foreign file; only a newer one is told with its
    // number.
    if (version < kVersion)
        return QStringLiteral("это не журнал игры ТРИВИАДА");
    return {};
}

std::optional<Game> gameOf(const QByteArray& body)
{
    const QList<QByteArray> fields = body.split(' ');
    if (fields.size() != 4 || fields[0] != "game" || !isDigest(fields[2]))
        return std::nullopt;
    const std::optional<QDateTime> started = timeField(fields[1]);
    const QString path = QFile::decodeName(QByteArray::fromPercentEncoding(fields[3]));
    if (!started || path.isEmpty())
        return std::nullopt;
    Game game{*started, {path, fields[2]}};
    // One path has many percent spellings, "%2f" and "%2F" among them; only the one gameBody()
    // writes passes.
    if (gameBody(game) != body)
        return std::nullopt;
    return game;
}

// The settings of a "settings" line, read back only as the writer spells them: a text with
// any finding, or written otherwise, is no line of a journal.
std::optional<game_settings::Settings> settingsOf(const QByteArray& body)
{
    const QList<QByteArray> fields = body.split(' ');
    if (fields.size() != 2 || fields[0] != "settings")
        return std::nullopt;
    const game_settings::Outcome read =
        game_settings::parse(QByteArray::fromPercentEncoding(fields[1]));
    if (!read.findings.empty() || settingsBody(read.settings) != body)
        return std::nullopt;
    return read.settings;
}

std::optional<Result> resultOf(const QList<QByteArray>& fields)
{
    // The kind and five values. An empty result text still makes a sixth field, because split()
    // keeps the empty part after the last space.
    if (fields.size() != 6)
        return std::nullopt;
    const auto team1 = numberField(fields[1]), team2 = numberField(fields[2]),
               wrong = numberField(fields[3]);
    const std::optional<QDateTime> finished = timeField(fields[4]);
    if (!team1 || !team2 || !wrong || !finished)
        return std::nullopt;
    const QString line = QString::fromUtf8(QByteArray::fromPercentEncoding(fields[5]));
    Result result{{*team1, *team2, *wrong}, *finished, line};
    if (resultBody(result) != fields.join(' '))
        return std::nullopt;
    return result;
}

bool matches(const Result& result, const Timeline& timeline)
{
    // The score is the one counted from the replayed steps, so a record with a good checksum still
    // fails if its totals differ.
    return timeline.finished() && result.score == timeline.score();
}

// Applies one record to what has been read; the fault, or the empty text.
QString apply(const QByteArray& body, Contents& contents)
{
    // split() gives at least one field even for an empty body, so fields[0] exists; such a body
    // ends as an unknown record.
    const QList<QByteArray> fields = body.split(' ');
    const QByteArray& kind = fields[0];
    if (kind == "do" && fields.size() == 2 && Timeline::isStep(fields[1])) {
        contents.timeline.add(fields[1]);
        return {};
    }
    // An empty answer from the timeline means there was nothing to take back, so the records do
    // not follow from one another and the journal is at fault. Redo is held to the same rule.
    if (body == "undo")
        return contents.timeline.undo().isEmpty() ? QStringLiteral("отмена, когда отменять нечего")
                                                  : QString();
    if (body == "redo")
        return contents.timeline.redo().isEmpty()
                   ? QStringLiteral("возврат, когда возвращать нечего")
                   : QString();
    // Only the spelling is checked; a press leaves the timeline and the contents as they were.
    if (kind == "buzz") {
        const bool spelled = fields.size() == 3 && (fields[1] == "1" || fields[1] == "2") &&
                             (fields[2] == "0" || fields[2] == "1" || fields[2] == "2");
        return spelled ? QString() : QStringLiteral("нажатие кнопки команды записано не так");
    }
    if (kind == "result") {
        const std::optional<Result> result = resultOf(fields);
        if (!result)
            return QStringLiteral("итог игры записан не так");
        // Compared with the steps read so far, so the result has to stand after the step that
        // finished the game.
        if (!matches(*result, contents.timeline))
            return QStringLiteral("итог не сходится с ходом игры");
        contents.result = result;
        return {};
    }
    return QStringLiteral("неизвестная запись");
}

} // namespace

Contents read(QByteArrayView bytes)
{
    Contents contents;
    const QList<Line> lines = splitLines(bytes);
    contents.fault = readMagic(lines);
    if (!contents.fault.isEmpty())
        return contents;
    // Counts the bytes of accepted lines, each with the line break that Line leaves out.
    qint64 offset = lines[0].text.size() + 1;
    for (qsizetype n = 1; n < lines.size(); ++n) {
        const Line& line = lines[n];
        const bool last = n == lines.size() - 1;
        // A line without its break counts as unfinished, even if its checksum would hold.
        const std::optional<QByteArray> body = line.whole ? checkedBody(line.text) : std::nullopt;
        // Only the last line may be broken, as a write cut off leaves it; it is dropped without a
        // fault. The same damage earlier in the file is a fault.
        if (!body && last) {
            contents.droppedTail = true;
            break;
        }
        if (!body) {
            contents.fault = atLine(int(n + 1), QStringLiteral("запись повреждена"));
            return contents;
        }
        QString fault;
        if (n == 1) {
            const std::optional<Game> game = gameOf(*body);
            if (game)
                contents.game = *game;
            else
                fault = QStringLiteral("нет записи о начале игры");
        } else if (n == 2 && body->startsWith("settings ")) {
            // Settings are accepted only as the third line; anywhere later the record goes to
            // apply(), which does not know it.
            contents.game.settings = settingsOf(*body);
            if (!contents.game.settings)
                fault = QStringLiteral("настройки игры записаны не так");
        } else {
            // On a fault, what was applied before it stays in `contents`, so callers have to look
            // at the fault first.
            fault = apply(*body, contents);
        }
        if (!fault.isEmpty()) {
            contents.fault = atLine(int(n + 1), fault);
            return contents;
        }
        offset += line.text.size() + 1;
    }
    // The game record never got to the disk whole: there is only the first line, or the second was
    // dropped as a broken tail.
    if (lines.size() < 2 || (lines.size() == 2 && contents.droppedTail))
        contents.fault = QStringLiteral("журнал пуст: игра не успела начаться");
    // An undo after the result can open the game again, and the result read before it no longer
    // holds.
    if (!contents.timeline.finished())
        contents.result.reset();
    // The end of the last accepted record: lines of 20 and 60 bytes before a broken tail give 21 +
    // 61 = 82. The returns on a fault above leave it unset.
    contents.wholeBytes = offset;
    return contents;
}

Contents readFile(const QString& path)
{
    // A game of 100 questions writes a few hundred lines; this is far beyond any game, even
    // with a thousand undos.
    constexpr qint64 kMostBytes = 16 * 1024 * 1024;
    // The size is looked at before readAll(), so a file over the limit is refused without being
    // read into memory.
    QFile file(path);
    Contents contents;
    if (!file.open(QIODevice::ReadOnly))
        contents.fault = QStringLiteral("не удаётся прочитать: %1").arg(file.errorString());
    else if (file.size() > kMostBytes)
        contents.fault = QStringLiteral("слишком велик для журнала игры");
    else
        contents = read(file.readAll());
    return contents;
}

} // namespace journal
