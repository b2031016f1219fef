/*
 * Runs a question file through the board's loader, then surveys the file again for details worth
 * telling the host. check() fills one Result: settings, the loader's verdict, the survey, pictures
 * and findings, stopping early when the file can't be read as text or is a spreadsheet. Picture
 * names are first split off the surveyed texts, because the blank-line and fit findings work on
 * what remains. Helpers append findings in their own order, and a stable sort by line comes last.
 * report() turns the finished Result into Russian text and does no checking itself. lineFindings()
 * and pictureFinding() give the same findings for a single line.
 */
#include "check/question_check.h"

#include "check/settings_report.h"

#include "board/control_pictures.h"
#include "board/form1.h"
#include "board/layout.h"
#include "board/picture_decoder.h"
#include "questions/picture_naming.h"

#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <variant>

namespace question_check {

namespace {

using Ends = FileSurvey::Lines;
using LineEnd = FileSurvey::LineEnd;

constexpr int kRoundSize = Form1::kRoundSize;
// Caps how many control characters one finding spells out; the rest are still counted and given as
// a number.
constexpr std::size_t kListedCharacters = 5;
// A full-screen board on the usual projector.
constexpr QSize kFullScreen{1920, 1080};

// The switch names each kind and has no default, so a compiler can warn when an enumerator is
// added. The empty string after it is reached only by a value outside the enumeration.
QString lineEndName(LineEnd kind)
{
    switch (kind) {
    case LineEnd::Lf: return QStringLiteral("LF");
    case LineEnd::CrLf: return QStringLiteral("CR LF");
    case LineEnd::Cr: return QStringLiteral("CR");
    }
    return {};
}

// The order settles ties in mostCommonEnd(): with 3 LF and 3 CR LF ends, LF counts as the usual
// one because it stands first. It is also the order in which mixed ends are reported.
constexpr LineEnd kLineEnds[] = {LineEnd::Lf, LineEnd::CrLf, LineEnd::Cr};

// Line n of the file, from 1, as the board sees it: question (n + 1) / 2 or its answer.
bool isQuestionLine(qint64 line) { return line % 2 == 1; }
QString roleOf(qint64 line)
{
    const qint64 pair = (line + 1) / 2;
    return isQuestionLine(line) ? QStringLiteral("вопрос %1").arg(pair)
                                : QStringLiteral("ответ на вопрос %1").arg(pair);
}

QString lineList(const std::vector<qint64>& lines, qint64 count)
{
    QStringList numbers;
    for (qint64 line : lines)
        numbers << QString::number(line);
    QString out = numbers.join(QStringLiteral(", "));
    if (count > qint64(lines.size()))
        out += QStringLiteral(" и ещё %1").arg(count - qint64(lines.size()));
    return out;
}

LineEnd mostCommonEnd(const FileSurvey& survey)
{
    // max_element returns the first of equal maxima, so a file with no line ends at all yields LF.
    // Callers must look at the counts before taking the answer as a fact about the file.
    return *std::max_element(std::begin(kLineEnds), std::end(kLineEnds), [&](LineEnd a, LineEnd b) {
        return survey.endsOf(a).count < survey.endsOf(b).count;
    });
}

// The board's refusal of the file's lines, at the line it names.
void verdictFindings(const std::optional<LoadFailure>& failure, std::vector<Finding>& out)
{
    if (!failure)
        return;
    // Just these refusals become findings tied to a line. Any other error matches no row and adds
    // nothing here; report() still describes it in its closing verdict.
    static const std::pair<LoadError, Problem> kProblems[] = {
        {LoadError::OddLineCount, Problem::OddLineCount},
        {LoadError::LastLineEmpty, Problem::LastLineEmpty},
        {LoadError::TooManyLines, Problem::TooManyLines},
    };
    for (const auto& [error, problem] : kProblems)
        if (failure->error == error)
            out.push_back({failure->line, problem,
                           linesFault(*failure) + QStringLiteral(". Табло не откроет файл.")});
}

// Tells a blank line with text somewhere after it from one in the file's empty tail, since the
// first may shift the pairs and the second merely adds a line.
void blankLineFindings(const FileSurvey& survey, std::vector<Finding>& out)
{
    const std::vector<QString>& texts = survey.texts;
    // Lines past kMaxLines get no finding, but the search below still covers them: a blank line
    // within the limit counts as a gap even if the next text lies beyond it.
    const std::size_t shown = std::min<std::size_t>(texts.size(), kMaxLines);
    const auto lastText = std::find_if(texts.rbegin(), texts.rend(),
                                       [](const QString& text) { return !text.isEmpty(); });
    const std::size_t textsEnd = std::size_t(texts.rend() - lastText);
    for (std::size_t n = 0; n < shown; ++n) {
        if (!texts[n].isEmpty())
            continue;
        const qint64 line = qint64(n) + 1;
        if (n < textsEnd)
            out.push_back({line, Problem::BlankLine,
                           QStringLiteral("пустая строка — это пустой %1. Если это промежуток "
                                          "между парами, он сдвигает все следующие пары: "
                                          "вопросы станут ответами, а ответы вопросами.")
                               .arg(roleOf(line))});
        else
            out.push_back({line, Problem::BlankLineAtEnd,
                           QStringLiteral("пустая строка в конце файла — тоже строка: пустой %1.")
                               .arg(roleOf(line))});
    }
}

// Adds one finding for each minority kind, placed at the first line that ends so, instead of one
// per line; the other lines are listed in its text.
void lineEndFindings(const FileSurvey& survey, std::vector<Finding>& out)
{
    const LineEnd most = mostCommonEnd(survey);
    for (LineEnd kind : kLineEnds) {
        const Ends& ends = survey.endsOf(kind);
        // A kind that never occurs has to be skipped before `ends.first.front()` below, which is
        // undefined on an empty vector.
        if (kind == most || ends.count == 0)
            continue;
        out.push_back({ends.first.front(), Problem::MixedLineEnds,
                       QStringLiteral("строка кончается на %1, а большинство строк (%2) — на "
                                      "%3. Строки с концом %1: %4.")
                           .arg(lineEndName(kind))
                           .arg(survey.endsOf(most).count)
                           .arg(lineEndName(most), lineList(ends.first, ends.count))});
    }
}

// At least four upper-case hexadecimal digits, padded with zeros on the left: 0x1B becomes "001B"
// and 7 becomes "0007".
QString codePoint(QChar c)
{
    return QString::number(c.unicode(), 16).toUpper().rightJustified(4, QLatin1Char('0'));
}

// The control characters of a line, listed by what the board shows for them.
std::optional<Finding> controlFinding(qint64 line, const QString& text)
{
    QStringList listed;
    qsizetype count = 0;
    for (qsizetype k = 0; k < text.size(); ++k) {
        // A tab is shown as a space, as the host meant it.
        if (!control_pictures::isControl(text[k]) || text[k] == QLatin1Char('\t'))
            continue;
        // Past the limit a character is counted but not listed, so seven control characters give
        // five entries and "и ещё 2". The position shown is k + 1, counted from 1 in UTF-16 units,
        // so a character outside the basic plane before it counts as two.
        if (std::size_t(listed.size()) < kListedCharacters)
            listed << QStringLiteral("%1 U+%2 (знак %3)")
                          .arg(control_pictures::pictureOf(text[k]))
                          .arg(codePoint(text[k]))
                          .arg(k + 1);
        ++count;
    }
    if (count == 0)
        return std::nullopt;
    QString found = listed.join(QStringLiteral(", "));
    if (count > listed.size())
        found += QStringLiteral(" и ещё %1").arg(count - listed.size());
    return Finding{line, Problem::ControlCharacters,
                   QStringLiteral("управляющие символы: %1. Табло и экранный диктор "
                                  "покажут их такими значками.")
                       .arg(found)};
}

// Gives at most one finding for a board size. The cut is tested first, so a text that is both
// shrunk and cut is reported by the graver of the two; an empty text has nothing to fit.
std::optional<Finding> fitFinding(qint64 line, const QString& text, const StripFitter& fitter,
                                  const StripFitter::Fit& fit)
{
    if (text.isEmpty())
        return std::nullopt;
    const QString size = fitter.sizeName();
    if (fit.cut)
        return Finding{line, Problem::Cut,
                       QStringLiteral("%1 при %2 не помещается в полосу даже мелким "
                                      "шрифтом (%3 пикс.): табло обрежет его многоточием "
                                      "«…».")
                           .arg(roleOf(line), size)
                           .arg(fit.pixels)};
    if (fit.shrunk)
        return Finding{line, Problem::Shrunk,
                       QStringLiteral("%1 при %2 не помещается в полосу: табло уменьшит "
                                      "шрифт с %3 до %4 пикс.")
                           .arg(roleOf(line), size)
                           .arg(fit.fullPixels)
                           .arg(fit.pixels)};
    return std::nullopt;
}

// Each line's text as the board shows it, without the picture it names; the names, by line.
std::vector<QString> splitPictureNames(FileSurvey& survey, const QString& folder)
{
    // The test lets the split ask whether a piece of the line names a file in `folder`. It holds
    // `folder` by reference, so it must not outlive this call.
    const picture_naming::FileTest isFile = [&folder](QStringView name) {
        return namesAFile(folder, name.toString());
    };
    // One entry per line, in step with survey.texts, and empty where the line names no picture;
    // pictureFindings() relies on both. The texts themselves are rewritten in place, so whatever
    // reads the survey afterwards sees them without the names.
    std::vector<QString> names(survey.texts.size());
    for (std::size_t n = 0; n < survey.texts.size(); ++n) {
        picture_naming::SplitText parts = picture_naming::splitText(survey.texts[n], isFile);
        survey.texts[n] = std::move(parts.text);
        names[n] = std::move(parts.picture);
    }
    return names;
}

// The picture area of a full-screen board, in pixels.
QSize fullScreenPictureBox()
{
    const QSize client = layout::kClientSize;
    // The smaller ratio keeps the whole board on the screen in its own proportions. A client area
    // of 960×720, say, would give min(2.0, 1.5) = 1.5, and a picture area of 400×300 in it would
    // become 600×450.
    const double scale = std::min(double(kFullScreen.width()) / client.width(),
                                  double(kFullScreen.height()) / client.height());
    return (QSizeF(layout::kQuestionPictureArea.size()) * scale).toSize();
}

Finding pictureFindingOf(qint64 line, const QString& name, const PictureFailure& failure)
{
    // The three texts go in through one arg() call, so a "%2" inside a file name stays as it is
    // and is not taken for a place to fill.
    return {
        line, Problem::Picture,
        QStringLiteral("%1: %2; табло покажет его без картинки. %3")
            .arg(roleOf(line), pictureFailureText(failure, name), pictureFailureAdvice(failure)),
        failure.fault};
}

// A picture shown from a file whose name differs from the one typed in letter case or
// normalisation: it may not be found where names are compared exactly.
std::optional<Finding> nearNameFinding(qint64 line, const QString& folder, const QString& name)
{
    const std::variant<ResolvedPicture, PictureFailure> found = resolvePicture(folder, name);
    const auto* resolved = std::get_if<ResolvedPicture>(&found);
    // An empty onDisk means there is no differing spelling to report. A name that fails to resolve
    // also gives nothing here, as its failure is reported as a Picture finding.
    if (!resolved || resolved->onDisk.isEmpty())
        return std::nullopt;
    return Finding{
        line, Problem::PictureName,
        QStringLiteral("%1: %2").arg(roleOf(line), describeNearName(name, resolved->onDisk))};
}

// Every picture named is decoded as the board would, by as many children at once as there are
// cores, at most kAtOnce; a file named on many lines is decoded once.
void pictureFindings(const std::vector<QString>& names, const QString& folder, Result& result)
{
    constexpr int kAtOnce = 4;
    const std::size_t lines = std::min<std::size_t>(names.size(), kMaxLines);
    // Empty names are kept so that positions still match: decoded[n] is read below as the picture
    // of line n + 1, which needs loadPictures() to return one entry for each name in the same
    // order.
    const QStringList named(names.begin(), names.begin() + qsizetype(lines));
    // idealThreadCount() may report no usable number, so the clamp asks for at least one child: 2
    // cores give 2, 16 give 4.
    const std::vector<DecodedPicture> decoded = loadPictures(
        folder, named, fullScreenPictureBox(), std::clamp(QThread::idealThreadCount(), 1, kAtOnce));
    for (std::size_t n = 0; n < lines; ++n) {
        if (names[n].isEmpty())
            continue;
        const qint64 line = qint64(n) + 1;
        const QImage* image = stillOf(decoded[n]);
        // A picture that can't be shown is still recorded, with an invalid size; picturesLines()
        // uses that to print "не показывается" in place of the dimensions.
        result.pictures.push_back({line, names[n], image ? image->size() : QSize(),
                                   image ? misnamedKind(folder, names[n]) : std::nullopt});
        // A line gets one of the two findings at most: the spelling of the name matters only once
        // the picture is known to decode.
        if (const auto* failure = std::get_if<PictureFailure>(&decoded[n]))
            result.findings.push_back(pictureFindingOf(line, names[n], *failure));
        else if (std::optional<Finding> spelled = nearNameFinding(line, folder, names[n]))
            result.findings.push_back(std::move(*spelled));
    }
}

// A picture shown though its name says another kind: what it is, and the name to give it.
QString realKindNote(const NamedPicture& picture)
{
    // For a file "my.photo.png" that holds another kind, completeBaseName() drops only the last
    // ending, so the name suggested is "my.photo" with the ending of the real kind.
    if (!picture.realKind)
        return {};
    return QStringLiteral("; на деле это %1, не то, что говорит имя: лучше переименовать файл "
                          "в «%2»")
        .arg(kindName(*picture.realKind),
             QFileInfo(picture.name).completeBaseName() + endingOf(*picture.realKind));
}

QString picturesLines(const Result& result)
{
    if (result.pictures.empty())
        return {};
    QString out = QStringLiteral("Картинки: %1.\n").arg(result.pictures.size());
    for (const NamedPicture& picture : result.pictures)
        out += picture.size.isValid() ? QStringLiteral("  строка %1: %2 (на весь экран %3×%4%5)\n")
                                            .arg(picture.line)
                                            .arg(picture.name)
                                            .arg(picture.size.width())
                                            .arg(picture.size.height())
                                            .arg(realKindNote(picture))
                                      : QStringLiteral("  строка %1: %2 (не показывается)\n")
                                            .arg(picture.line)
                                            .arg(picture.name);
    return out;
}

// Adds a finding for each line kept in `first`, which may be fewer than `count`; encodingLine()
// gives the rest as a number.
void singleByteFindings(const FileSurvey& survey, std::vector<Finding>& out)
{
    const QString name = encodingNameOf(survey.singleByte);
    for (qint64 line : survey.singleByteLines.first)
        out.push_back({line, Problem::SingleByteLine,
                       QStringLiteral("строка не в UTF-8, как остальной файл, а в %1: прочитана "
                                      "в %1. Лучше сохранить весь файл в UTF-8.")
                           .arg(name)});
}

// Reads the file anew, apart from the loader's own reading. No value means it could not be opened
// this time, and the report then leaves out the parts that describe its contents.
std::optional<FileSurvey> survey(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return surveyQuestionFile(file);
}

// One arg() call replaces each "%1" in the text, so the name is passed once though it appears
// twice.
QString utf16Line(const FileSurvey& survey, const QString& name)
{
    if (survey.bom)
        return QStringLiteral("%1: файл начинается с метки порядка байтов %1 (так сохраняют "
                              "«Юникод» Блокнота и «Текст в Юникоде» Excel)")
            .arg(name);
    return QStringLiteral("%1 без метки порядка байтов: в каждом втором байте 0 или 4, как у "
                          "латиницы и кириллицы в %1")
        .arg(name);
}

// Windows-1251 is the default reading, so any other encoding has to be explained by saying that
// the text does not read as Russian in it.
QString singleByteLine(const FileSurvey& survey)
{
    const QString name = encodingNameOf(survey.singleByte);
    QString out = survey.singleByte == text::Encoding::Windows1251
                      ? QStringLiteral("Windows-1251: текст не в UTF-8, а в Windows-1251 "
                                       "читается как русский (кодировка по умолчанию)")
                      : QStringLiteral("%1: текст не в UTF-8, в %1 читается как русский, а в "
                                       "Windows-1251 — нет")
                            .arg(name);
    if (survey.bom)
        out += QStringLiteral("; метка UTF-8 в начале файла пропущена");
    return out;
}

QString encodingLine(const FileSurvey& survey)
{
    switch (survey.encoding) {
    case FileSurvey::Encoding::Ascii:
        return QStringLiteral("только латиница и знаки ASCII (одинаково в UTF-8 и "
                              "Windows-1251)");
    case FileSurvey::Encoding::Utf8:
        return survey.bom ? QStringLiteral("UTF-8 с меткой порядка байтов (BOM): файл начинается "
                                           "с метки UTF-8, и весь текст — правильный UTF-8")
                          : QStringLiteral("UTF-8: весь текст — правильный UTF-8");
    case FileSurvey::Encoding::Utf16Le: return utf16Line(survey, QStringLiteral("UTF-16 LE"));
    case FileSurvey::Encoding::Utf16Be: return utf16Line(survey, QStringLiteral("UTF-16 BE"));
    case FileSurvey::Encoding::SingleByte: return singleByteLine(survey);
    case FileSurvey::Encoding::Utf8AndSingleByte:
        return QStringLiteral("UTF-8, кроме строк %1 в %2: каждая строка прочитана в своей "
                              "кодировке")
            .arg(lineList(survey.singleByteLines.first, survey.singleByteLines.count),
                 encodingNameOf(survey.singleByte));
    }
    return {};
}

QString lineEndsLine(const FileSurvey& survey)
{
    QStringList kinds;
    // A kind is listed only if it occurs. An empty list therefore means either no lines at all or
    // a single line with no end, and the line count tells these apart.
    for (LineEnd kind : kLineEnds)
        if (survey.endsOf(kind).count > 0)
            kinds
                << QStringLiteral("%1 — %2").arg(lineEndName(kind)).arg(survey.endsOf(kind).count);
    if (kinds.isEmpty())
        return survey.lines == 0 ? QStringLiteral("нет, файл пуст")
                                 : QStringLiteral("нет, одна строка без перевода строки");
    if (kinds.size() == 1)
        return lineEndName(mostCommonEnd(survey));
    return QStringLiteral("смешанные: %1").arg(kinds.join(QStringLiteral(", ")));
}

// Dereferences the survey unchecked, so it may be called only when there is one, as report() does.
QString countsLine(const Result& result)
{
    const FileSurvey& survey = *result.survey;
    QString out = survey.moreLines
                      ? QStringLiteral("Строк: больше %1").arg(FileSurvey::kMostCounted)
                      : QStringLiteral("Строк: %1").arg(survey.lines);
    // For a refused file the count stops at lines: questions and rounds worked out from it would
    // describe a game that can't be played.
    if (result.failure)
        return out + QLatin1Char('.');
    const qint64 questions = survey.lines / 2;
    if (questions == 0)
        return out + QStringLiteral(", вопросов нет: файл пуст, и табло откроется без вопросов.");
    // Rounds up so that a partial last round counts. If a round had 5 questions, 12 questions
    // would give (12 + 4) / 5 = 3 rounds, and the remainder below would say that the last has 2.
    const qint64 rounds = (questions + kRoundSize - 1) / kRoundSize;
    out += QStringLiteral(", вопросов: %1, туров: %2").arg(questions).arg(rounds);
    if (questions % kRoundSize != 0)
        out += QStringLiteral(" (в последнем туре %1 из %2 вопросов)")
                   .arg(questions % kRoundSize)
                   .arg(kRoundSize);
    return out + QLatin1Char('.');
}

} // namespace

// Questions and answers are fitted by different strips, so the side has to be passed in; the same
// text may fit on one and not on the other.
LineFits lineFits(bool question, const QString& text, const StripFitter& designed,
                  const StripFitter& fullScreen)
{
    if (question)
        return {designed.question(text), fullScreen.question(text)};
    return {designed.answer(text), fullScreen.answer(text)};
}

std::vector<Finding> lineFindings(qint64 line, const QString& text, const StripFitter& designed,
                                  const StripFitter& fullScreen, const LineFits& fits)
{
    std::vector<Finding> out;
    // Findings come in a fixed order: control characters, then the designed size, then full
    // screen. Elements of an initializer list are const, so each is copied into the loop variable
    // and can then be moved out of it.
    for (std::optional<Finding> finding :
         {controlFinding(line, text), fitFinding(line, text, designed, fits.designed),
          fitFinding(line, text, fullScreen, fits.fullScreen)})
        if (finding)
            out.push_back(std::move(*finding));
    return out;
}

std::vector<Finding> lineFindings(qint64 line, const QString& text, const StripFitter& designed,
                                  const StripFitter& fullScreen)
{
    // The side comes from the parity of the line number, so `line` must be the real position in
    // the file, counted from 1.
    return lineFindings(line, text, designed, fullScreen,
                        lineFits(isQuestionLine(line), text, designed, fullScreen));
}

std::optional<Finding> pictureFinding(qint64 line, const QString& name,
                                      const DecodedPicture& picture)
{
    // Uses the same wording as pictureFindings(), so the editor and the file's check describe a
    // failure alike.
    if (const auto* failure = std::get_if<PictureFailure>(&picture))
        return pictureFindingOf(line, name, *failure);
    return std::nullopt;
}

QSize pictureBox() { return fullScreenPictureBox(); }

QSize fullScreenSize() { return kFullScreen; }

Result check(const QString& path)
{
    Result result;
    // Loaded before anything can return early, because report() prints the settings even for a
    // file that is refused.
    result.settings = game_settings::load(path);
    LoadOutcome outcome = readQuestionFile(path);
    if (auto* failure = std::get_if<LoadFailure>(&outcome))
        result.failure = *failure;
    // A file the board could not even read as text is not read again.
    const bool readable = !result.failure || isFaultOfLines(result.failure->error);
    // The order of the operands matters: the survey is made only if the file is readable, and an
    // empty one ends the check here, since all the steps below dereference it.
    if (!readable || !(result.survey = survey(path)))
        return result;
    // A spreadsheet's lines are no questions and answers: nothing is said about them, lest
    // advice about a line shift its questions.
    if (result.failure && result.failure->error == LoadError::Spreadsheet)
        return result;

    const QString folder = QFileInfo(path).absolutePath();
    // Has to come before the findings on texts. Otherwise a picture's name would be measured as
    // part of the question and could make it look shrunk or cut.
    const std::vector<QString> names = splitPictureNames(*result.survey, folder);
    pictureFindings(names, folder, result);
    std::vector<Finding>& out = result.findings;
    verdictFindings(result.failure, out);
    blankLineFindings(*result.survey, out);
    lineEndFindings(*result.survey, out);
    singleByteFindings(*result.survey, out);
    // Built once for all lines: the first at the size the board opens in, the second at full
    // screen.
    const StripFitter designed;
    const StripFitter fullScreen(kFullScreen);
    const std::size_t shown = std::min<std::size_t>(result.survey->texts.size(), kMaxLines);
    for (std::size_t n = 0; n < shown; ++n)
        for (Finding& finding :
             lineFindings(qint64(n) + 1, result.survey->texts[n], designed, fullScreen))
            out.push_back(std::move(finding));
    // Stability keeps findings on the same line in the order they were added: picture, verdict,
    // blank line, line ends, encoding, then control characters and fit. The header promises line
    // order, and report() prints the list as it stands.
    std::stable_sort(out.begin(), out.end(),
                     [](const Finding& a, const Finding& b) { return a.line < b.line; });
    return result;
}

// Prints contents, then the verdict, then the settings. Without a survey the first part is left
// out, but the other two are still printed.
QString report(const Result& result, const QString& absolutePath)
{
    QString out = QStringLiteral("Файл вопросов: %1\n").arg(absolutePath);
    if (result.survey) {
        out += QStringLiteral("Кодировка: %1.\n").arg(encodingLine(*result.survey));
        out += QStringLiteral("Концы строк: %1.\n").arg(lineEndsLine(*result.survey));
        out += countsLine(result) + QLatin1Char('\n');
        out += picturesLines(result);
        // A spreadsheet refused gets no findings on its lines, and no word that all is well.
        if (!result.findings.empty())
            out += QStringLiteral("Замечания:\n");
        else if (!result.failure)
            out += QStringLiteral("Замечаний нет.\n");
        for (const Finding& finding : result.findings)
            out += QStringLiteral("  строка %1: %2\n").arg(finding.line).arg(finding.text);
    }
    if (result.failure)
        out += QStringLiteral("Итог: табло не откроет этот файл. %1\n")
                   .arg(describeFailure(*result.failure, absolutePath));
    else
        out += QStringLiteral("Итог: табло откроет этот файл.\n");
    // The settings never keep the board from opening a file: what is wrong in them is
    // played with the board's own values.
    return out + settingsReport(result.settings, absolutePath);
}

} // namespace question_check
