/*
 * Makes a repeatable set of Russian question files and converts text between encodings with iconv.
 * files() steps through two fixed lists to form pairs, then adds the example game read from disk.
 * encode() and saved() both rest on convert(), the first for exact bytes and the second for the
 * text left after a lossy save. A file that cannot be read or a conversion that fails aborts the
 * run.
 */
#include "russian_texts.h"

#include <QFile>

#include <iconv.h>

namespace russian_texts {

namespace {

// Questions as hosts write them: long and short, with punctuation, figures and Latin words.
const char* const kQuestions[] = {
    "Что означает красный сигнал светофора?",
    "Столица России?",
    "Сколько колёс у велосипеда?",
    "Как называется полоса для пешеходов?",
    "Кто главный на перекрёстке, если светофор не работает?",
    "Что такое «зебра»?",
    "Можно ли играть в мяч у дороги?",
    "Назовите знак: красный круг с белой полосой",
    "ГДЕ ПЕРЕХОДИТЬ УЛИЦУ?",
    "В каком году появился первый светофор — в 1868 или в 1912?",
    "Что значит слово STOP на знаке?",
    "Жёлтый, зелёный, красный… Какой сигнал идёт вторым?",
    "Ёжик идёт по обочине. Куда ему смотреть?",
    "Сколько будет 7 умножить на 8?",
    "№1: кто регулирует движение?",
    "Что нужно надеть, катаясь на самокате?",
    "Почему нельзя перебегать дорогу перед автобусом?",
    "Щука, ёрш и окунь — это кто?",
    "Чем опасен гололёд?",
    "Какой транспорт ходит по рельсам?",
    "Для чего нужны световозвращатели (фликеры)?",
    "Вопрос",
    "Ответьте: «да» или «нет»?",
    "Эй, ухнем! Что это за песня?",
};

// Answers, many of them a word or two.
const char* const kAnswers[] = {
    "Стоп",
    "Москва",
    "Два",
    "Тротуар",
    "Регулировщик",
    "Пешеходный переход",
    "Нет",
    "ДА",
    "НЕТ",
    "«Въезд запрещён»",
    "В 1868 году, в Лондоне",
    "Остановиться",
    "Жёлтый",
    "Налево, а на середине — направо",
    "56",
    "ГИБДД",
    "Шлем",
    "Водитель не увидит тебя",
    "Рыбы",
    "Скользко!",
    "Трамвай",
    "Чтобы водитель видел пешехода ночью",
    "Ответ",
    "Я",
    "Ёж",
    "«Дубинушка»",
    "Ц",
    "Ы",
};

// Any n is valid, as it wraps round the list. The two lists differ in length, 24 questions and 28
// answers, so the same n gives changing pairs: 26 is question 2 but answer 26, counted from 0.
QString question(std::size_t n) { return QString::fromUtf8(kQuestions[n % std::size(kQuestions)]); }
QString answer(std::size_t n) { return QString::fromUtf8(kAnswers[n % std::size(kAnswers)]); }

Lines exampleGame()
{
    QFile file(QStringLiteral(TRIVIADA_EXAMPLES "/tur"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("the example game cannot be read");
    Lines lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    // A file that ends in a line feed leaves one empty piece after the split, which would
    // otherwise count as a question without an answer.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

std::vector<Lines> files()
{
    std::vector<Lines> out;
    // One pair each: every answer with several questions, short answers above all.
    for (std::size_t a = 0; a < std::size(kAnswers); ++a)
        for (std::size_t q = a; q < a + 3; ++q)
            out.push_back({question(q), answer(a)});
    // Files of 2 to 100 pairs, the pairs taken in varying steps.
    for (std::size_t pairs : {2, 3, 5, 7, 14, 30, 100})
        for (std::size_t step = 1; step <= 5; ++step) {
            // Questions and answers advance at different steps. With 2 pairs and step 1, the file
            // holds question 2 with answer 2, then question 3 with answer 4.
            Lines lines;
            for (std::size_t n = 0; n < pairs; ++n)
                lines << question(n * step + pairs) << answer(n * (step + 1) + pairs);
            out.push_back(lines);
        }
    // The example game, whole and as its halves.
    const Lines game = exampleGame();
    out.push_back(game);
    // Dividing by 4 before doubling keeps the cut at an even line, so that each half begins with a
    // question: 30 lines split at 7 * 2 = 14.
    out.push_back(game.mid(0, game.size() / 4 * 2));
    out.push_back(game.mid(game.size() / 4 * 2));
    return out;
}

namespace {

// Takes its input by value because iconv wants a pointer to non-const bytes and moves it along.
QByteArray convert(QByteArray in, const char* to, const char* from)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == iconv_t(-1))
        qFatal("iconv knows no %s or %s", to, from);
    // Four bytes out for each byte in, with 16 to spare for such things as a byte order mark: 10
    // bytes get room for 56.
    QByteArray out(in.size() * 4 + 16, Qt::Uninitialized);
    char* src = in.data();
    std::size_t srcLeft = std::size_t(in.size());
    char* dst = out.data();
    std::size_t dstLeft = std::size_t(out.size());
    // Only -1 is an error. A positive result counts characters that were replaced, which is what a
    // lossy conversion gives.
    if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) == std::size_t(-1))
        qFatal("iconv cannot write \"%s\" in %s", in.constData(), to);
    iconv_close(cd);
    out.resize(out.size() - qsizetype(dstLeft));
    return out;
}

} // namespace

QByteArray encode(const QString& text, const char* encoding)
{
    return convert(text.toUtf8(), encoding, "UTF-8");
}

Lines saved(const Lines& lines, const char* encoding)
{
    // The suffix lets glibc put similar characters in place of those the encoding lacks. It is
    // used only on the way out; the way back decodes under the plain name.
    const QByteArray lossy = QByteArray(encoding) + "//TRANSLIT";
    Lines out;
    for (const QString& line : lines)
        out << QString::fromUtf8(
            convert(convert(line.toUtf8(), lossy.constData(), "UTF-8"), "UTF-8", encoding));
    return out;
}

QByteArray encode(const Lines& lines, const char* encoding, const char* lineEnd)
{
    // The line ends join the text before it is encoded, so they too take the encoding's form: in
    // UTF-16LE "\r\n" becomes four bytes.
    QString text;
    for (const QString& line : lines)
        text += line + QString::fromLatin1(lineEnd);
    return encode(text, encoding);
}

} // namespace russian_texts
