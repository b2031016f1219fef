/*
 * Reads and writes the "key = value" text kept beside a question file: two team names, the
 * countdown and the points of questions. load takes the bytes from disk and parse cuts them into
 * lines, which a Reader turns into settings and findings gathered in one Outcome. A line with a
 * fault adds a finding and changes no setting, and the lines after it are still read. The reader
 * and write share one table of key spellings, so a word changed there changes in both directions.
 */
#include "questions/game_settings.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <optional>
#include <set>

namespace game_settings {

namespace {

// The keys of the file, each spelled once. A key is its word, then the number of a team or a
// question where the key takes one.
enum class Key { Team, Countdown, Points };
enum class Number { Team, OptionalQuestion, Question };
struct KeySpelling {
    Key key;
    const char* word; // as the file writes it
    Number number;
};
constexpr KeySpelling kKeys[] = {
    {Key::Team, "команда", Number::Team},
    {Key::Countdown, "отсчёт", Number::OptionalQuestion},
    {Key::Points, "баллы", Number::Question},
};
// Number 0 means a key without a number: Countdown alone gives "отсчёт", Points with 7 gives
// "баллы 7".
QString spelled(Key key, int number = 0)
{
    for (const KeySpelling& spelling : kKeys)
        if (spelling.key == key)
            return number == 0
                       ? QString::fromUtf8(spelling.word)
                       : QString::fromUtf8(spelling.word) + QChar(u' ') + QString::number(number);
    return {};
}

const QString kSuffix = QStringLiteral(".настройки");

struct Line {
    int number;
    QString key;
    QString value;
};

// Makes spellings comparable: "  Отсчёт   5" becomes "отсчет 5". Lower case comes first, so that
// the one replacement covers a capital Ё too. The table's words must go through here as well,
// since "отсчёт" itself holds a ё.
QString normalKey(const QString& key)
{
    QString normal = key.simplified().toLower();
    normal.replace(QChar(u'ё'), QChar(u'е'));
    return normal;
}

// None for empty text, a fraction such as "30.5" or a number too large for int.
std::optional<int> wholeNumber(const QString& text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

class Reader {
  public:
    Outcome outcome;

    void read(const Line& line)
    {
        const QString key = normalKey(line.key);
        const QString word = key.section(QChar(u' '), 0, 0);
        // Everything after the first space, so "команда 1 2" leaves "1 2", which is no whole
        // number and is refused in readKey.
        const QString rest = key.section(QChar(u' '), 1);
        for (const KeySpelling& spelling : kKeys)
            if (word == normalKey(QString::fromUtf8(spelling.word)))
                return readKey(line, spelling, rest);
        find(line.number, Fault::UnknownKey,
             QStringLiteral("неизвестный ключ «%1»; известны: «команда 1», «команда 2», "
                            "«отсчёт», «отсчёт N», «баллы N»")
                 .arg(line.key.trimmed()));
    }

    // Line numbers count from 1; 0 marks a finding about the whole file.
    void find(int line, Fault fault, const QString& text)
    {
        outcome.findings.push_back({line, fault, text});
    }

  private:
    void readKey(const Line& line, const KeySpelling& spelling, const QString& rest)
    {
        // 0 stays only for a countdown without a number, the one for all questions; a written 0 is
        // refused below, so the two cannot be confused.
        int index = 0;
        // A bare "команда" or "баллы" also enters here, and its empty rest fails as a number.
        if (!rest.isEmpty() || spelling.number != Number::OptionalQuestion) {
            const std::optional<int> number = wholeNumber(rest);
            const int last = spelling.number == Number::Team ? 2 : kMaxQuestion;
            if (!number || *number < 1 || *number > last) {
                find(line.number, Fault::BadQuestion,
                     spelling.number == Number::Team
                         ? QStringLiteral("у ключа «%1» номер команды 1 или 2")
                               .arg(QString::fromUtf8(spelling.word))
                         : QStringLiteral("у ключа «%1» номер вопроса от 1 до %2")
                               .arg(QString::fromUtf8(spelling.word))
                               .arg(kMaxQuestion));
                return;
            }
            index = *number;
        }
        // The pair is compared, not the spelling: "Команда 1" and "команда  01" are the same key,
        // while "отсчёт" and "отсчёт 5" are two and may stand together.
        if (!seen_.insert({int(spelling.key), index}).second) {
            find(line.number, Fault::Repeated,
                 QStringLiteral("«%1» уже задан выше; действует первое значение")
                     .arg(line.key.trimmed()));
            return;
        }
        switch (spelling.key) {
        case Key::Team:
            return readName(line, index == 1 ? outcome.settings.team1 : outcome.settings.team2);
        case Key::Countdown:
            return readNumber(line, kMinCountdown, kMaxCountdown, [&](int value) {
                if (index == 0)
                    outcome.settings.countdown = value;
                else
                    outcome.settings.questionCountdown[index] = value;
            });
        case Key::Points:
            return readNumber(line, kMinPoints, kMaxPoints,
                              [&](int value) { outcome.settings.questionPoints[index] = value; });
        }
    }

    void readName(const Line& line, QString& name)
    {
        const QString value = line.value.trimmed();
        // nameFault does not return Repeated, so here it stands for "no fault" and leads to the
        // default branch, which stores the name. A new fault in nameFault needs its own case here,
        // or such a name would be accepted.
        switch (nameFault(value).value_or(Fault::Repeated)) {
        case Fault::EmptyName:
            return find(line.number, Fault::EmptyName,
                        QStringLiteral("пустое название команды; остаётся обычная подпись"));
        case Fault::NameControl:
            return find(line.number, Fault::NameControl,
                        QStringLiteral("в названии команды управляющие символы"));
        case Fault::NameTooLong:
            return find(line.number, Fault::NameTooLong,
                        QStringLiteral("название команды длиннее %1 знаков").arg(kMaxNameLength));
        default: name = value;
        }
    }

    // Calls store only for a whole number from least to most, both included; otherwise the setting
    // keeps what it had.
    template <typename Store>
    void readNumber(const Line& line, int least, int most, Store store)
    {
        const std::optional<int> value = wholeNumber(line.value);
        if (!value)
            return find(line.number, Fault::NotANumber,
                        QStringLiteral("«%1» не целое число").arg(line.value.trimmed()));
        if (*value < least || *value > most)
            return find(
                line.number, Fault::OutOfRange,
                QStringLiteral("%1 вне пределов от %2 до %3").arg(*value).arg(least).arg(most));
        store(*value);
    }

    std::set<std::pair<int, int>> seen_;
};

} // namespace

// Judges the name as given, without trimming: spaces alone are not empty here, so readName trims
// first.
std::optional<Fault> nameFault(const QString& name)
{
    if (name.isEmpty())
        return Fault::EmptyName;
    // Format characters are invisible ones such as a zero-width joiner or a direction mark.
    for (QChar c : name)
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            return Fault::NameControl;
    // The size is in UTF-16 units, so an emoji outside the basic plane counts as two.
    if (name.size() > kMaxNameLength)
        return Fault::NameTooLong;
    return std::nullopt;
}

int Settings::countdownOf(int question) const
{
    const auto found = questionCountdown.find(question);
    return found == questionCountdown.end() ? countdown : found->second;
}

// Unlike the countdown, points have no common value in the settings, so the fallback is the
// constant.
int Settings::pointsOf(int question) const
{
    const auto found = questionPoints.find(question);
    return found == questionPoints.end() ? kDefaultPoints : found->second;
}

// isPlain rests on this comparison, so a new field must be added here too.
bool Settings::operator==(const Settings& other) const
{
    return team1 == other.team1 && team2 == other.team2 && countdown == other.countdown &&
           questionCountdown == other.questionCountdown && questionPoints == other.questionPoints;
}

bool Settings::isPlain() const { return *this == Settings{}; }

QString settingsPathFor(const QString& questionFile) { return questionFile + kSuffix; }

Outcome parse(const QByteArray& bytes)
{
    Reader reader;
    reader.outcome.present = true;
    if (bytes.size() > kMaxFileBytes) {
        reader.find(
            0, Fault::TooLarge,
            QStringLiteral("файл настроек больше %1 КБ и не прочитан").arg(kMaxFileBytes / 1024));
        return reader.outcome;
    }
    // Cutting before decoding is sound because a line feed byte is never part of a longer UTF-8
    // sequence. A final line feed gives one more, empty line, which is skipped below.
    const QList<QByteArray> lines = bytes.split('\n');
    for (int n = 0; n < lines.size(); ++n) {
        QByteArray raw = lines[n];
        if (raw.endsWith('\r'))
            raw.chop(1);
        if (n == 0 && raw.startsWith("\xEF\xBB\xBF"))
            raw.remove(0, 3);
        // A new decoder for each line keeps one line's error from marking the next.
        QStringDecoder decoder(QStringDecoder::Utf8);
        // The decoding happens on conversion to QString, so the type must be spelled out: with
        // auto, hasError would be asked before anything was decoded.
        const QString text = decoder(raw);
        if (decoder.hasError()) {
            reader.find(n + 1, Fault::NotUtf8,
                        QStringLiteral("строка не в UTF-8; сохраните файл в UTF-8"));
            continue;
        }
        const QString trimmed = text.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QChar(u'#')))
            continue;
        // The first sign divides the line, so "команда 1 = A=B" gives the name "A=B".
        const qsizetype equals = text.indexOf(QChar(u'='));
        if (equals < 0) {
            reader.find(n + 1, Fault::NoEquals,
                        QStringLiteral("нет знака «=»: строка пишется «ключ = значение»"));
            continue;
        }
        reader.read({n + 1, text.left(equals), text.mid(equals + 1)});
    }
    return reader.outcome;
}

Outcome load(const QString& questionFile)
{
    QFile file(settingsPathFor(questionFile));
    if (!QFileInfo(file.fileName()).isFile() || !file.open(QIODevice::ReadOnly))
        return {};
    // One byte beyond the limit lets parse see that the file is too large, instead of taking a
    // cut-off beginning for the whole.
    return parse(file.read(kMaxFileBytes + 1));
}

// Empty names and the default countdown get no line, but entries for single questions are all
// written, even those equal to a default. Names go out as they are, so they should have passed
// nameFault: a line break inside one would split its line.
QByteArray write(const Settings& settings)
{
    QString text = QStringLiteral("# Настройки игры ТРИВИАДА\n");
    const auto line = [&text](const QString& key, const QString& value) {
        text += key + QStringLiteral(" = ") + value + QChar(u'\n');
    };
    if (!settings.team1.isEmpty())
        line(spelled(Key::Team, 1), settings.team1);
    if (!settings.team2.isEmpty())
        line(spelled(Key::Team, 2), settings.team2);
    if (settings.countdown != kDefaultCountdown)
        line(spelled(Key::Countdown), QString::number(settings.countdown));
    for (const auto& [question, seconds] : settings.questionCountdown)
        line(spelled(Key::Countdown, question), QString::number(seconds));
    for (const auto& [question, points] : settings.questionPoints)
        line(spelled(Key::Points, question), QString::number(points));
    return text.toUtf8();
}

} // namespace game_settings
