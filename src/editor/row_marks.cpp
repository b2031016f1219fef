#include "editor/row_marks.h"

#include "board/picture_request.h"
#include "questions/picture_file.h"

#include <QCoreApplication>
#include <QStringList>

#include <tuple>

namespace editor {

namespace {

using question_check::Finding;
using question_check::Problem;

// Texts typed and measured are kept for their side; past this many the cache starts anew.
constexpr int kKeptTexts = 4000;

qint64 questionLine(int row) { return 2 * qint64(row) + 1; }

// The file keeps a picture's name at its line's end in brackets, and the board takes such a
// name only when it is a picture's: a name it would not take stays in the text, and a text
// ending in a name loses it to the picture.
QString readsOtherwise(int row, const Row& texts, const QString& folder)
{
    const Row read = question_format::readsBackAs(texts, [&folder](QStringView name) {
        return !folder.isEmpty() && namesAFile(folder, name.toString());
    });
    QStringList told;
    const auto compare = [&](const char* side, const QString& text, const QString& picture,
                             const QString& readText, const QString& readPicture) {
        if (text != readText || picture != readPicture)
            told << QStringLiteral("%1 %2 прочтётся из файла как «%3»%4")
                        .arg(QString::fromUtf8(side))
                        .arg(row + 1)
                        .arg(readText, readPicture.isEmpty()
                                           ? QStringLiteral(" без картинки")
                                           : QStringLiteral(" с картинкой «%1»").arg(readPicture));
    };
    compare("вопрос", texts.question, texts.questionPicture, read.question, read.questionPicture);
    compare("ответ на вопрос", texts.answer, texts.answerPicture, read.answer, read.answerPicture);
    if (told.isEmpty())
        return QString();
    return told.join(QStringLiteral("; ")) +
           QStringLiteral(". Имя картинки — путь в папке файла вопросов с окончанием картинки "
                          "(.png, .jpg, .gif, .svg и других) или имя файла из этой папки.");
}

} // namespace

RowMarker::RowMarker(RowsModel& model, const question_check::Boards& boards, QObject* parent)
    : QObject(parent), model_(model), boards_(boards)
{
}

// The picture being decoded is ended with its child; those not yet begun are dropped.
RowMarker::~RowMarker() = default;

void RowMarker::setFolder(const QString& folder)
{
    folder_ = folder;
    pictures_.clear();
    reading_.clear();
    waiting_.clear();
    request_.reset();
}

void RowMarker::waitForPictures()
{
    while (!reading_.isEmpty())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QCoreApplication::sendPostedEvents(this);
}

QString RowMarker::shortMark(const Finding& finding)
{
    const QString side = finding.line % 2 == 1 ? QStringLiteral("В: ") : QStringLiteral("О: ");
    switch (finding.problem) {
    case Problem::Shrunk: return side + QStringLiteral("уменьшен");
    case Problem::Cut: return side + QStringLiteral("обрезан");
    case Problem::ControlCharacters: return side + QStringLiteral("упр. символы");
    case Problem::Picture: return side + pictureFailureMark(finding.pictureFault);
    default: return side + QStringLiteral("замечание");
    }
}

void RowMarker::markRows()
{
    for (int row = 0; row < model_.rowCount(); ++row) {
        const Row& texts = model_.rows()[std::size_t(row)];
        const qint64 line = questionLine(row);
        Findings findings = textFindings(line, texts.question);
        const Findings answer = textFindings(line + 1, texts.answer);
        findings.insert(findings.end(), answer.begin(), answer.end());
        bool pending = false;
        for (const auto& [pictureLine, name] :
             {std::pair(line, texts.questionPicture), std::pair(line + 1, texts.answerPicture)})
            if (!name.isEmpty())
                if (auto finding = pictureFinding(pictureLine, name, &pending))
                    findings.push_back(*finding);
        RowMarks marks;
        QStringList shortMarks;
        for (const auto& [mark, text, told] :
             {std::tuple("В: пусто", texts.question,
                         "вопрос %1 пуст: табло покажет пустую полосу."),
              std::tuple("О: пусто", texts.answer,
                         "ответ на вопрос %1 пуст: табло покажет пустую полосу.")})
            if (text.trimmed().isEmpty()) {
                shortMarks << QString::fromUtf8(mark);
                marks.texts << QString::fromUtf8(told).arg(row + 1);
            }
        if (const QString otherwise = readsOtherwise(row, texts, folder_); !otherwise.isEmpty()) {
            shortMarks << QStringLiteral("прочтётся иначе");
            marks.texts << otherwise;
        }
        for (const Finding& finding : findings) {
            const QString mark = shortMark(finding);
            if (!shortMarks.contains(mark))
                shortMarks << mark;
            marks.texts << finding.text;
        }
        if (pending)
            shortMarks << QStringLiteral("…");
        marks.mark = shortMarks.join(QStringLiteral("; "));
        const RowMarks& old = model_.marks(row);
        if (old.mark != marks.mark || old.texts != marks.texts)
            model_.setMarks(row, std::move(marks));
    }
    emit marked();
}

// The fits are kept for the text and its side; only their wording names the line.
RowMarker::Findings RowMarker::textFindings(qint64 line, const QString& text)
{
    const bool question = line % 2 == 1;
    const TextKey key(question, text);
    auto found = fits_.constFind(key);
    if (found == fits_.constEnd()) {
        if (fits_.size() > kKeptTexts)
            fits_.clear();
        ++textsFitted_;
        found = fits_.insert(
            key, question_check::lineFits(question, text, boards_.designed, boards_.fullScreen));
    }
    return question_check::lineFindings(line, text, boards_.designed, boards_.fullScreen, *found);
}

std::optional<Finding> RowMarker::pictureFinding(qint64 line, const QString& name, bool* pending)
{
    const LineKey key(line, name);
    if (const auto found = pictures_.constFind(key); found != pictures_.constEnd())
        return *found;
    *pending = true;
    if (reading_.contains(key))
        return std::nullopt;
    reading_.insert(key);
    waiting_.push_back(key);
    readNext();
    return std::nullopt;
}

// One picture at a time, in the order asked for.
void RowMarker::readNext()
{
    if (request_ || waiting_.empty())
        return;
    const LineKey key = waiting_.front();
    waiting_.pop_front();
    request_ = std::make_unique<PictureRequest>(
        folder_, key.second, question_check::pictureBox(), [this, key](DecodedPicture picture) {
            // The request is in the middle of its own call: it goes once that is over.
            request_.release()->deleteLater();
            pictureRead(key, question_check::pictureFinding(key.first, key.second, picture));
            readNext();
        });
}

void RowMarker::pictureRead(LineKey key, std::optional<Finding> finding)
{
    reading_.remove(key);
    pictures_.insert(key, std::move(finding));
    // The result is cached before this pass, so the pass finds it and does not start the same read
    // again.
    markRows();
}

} // namespace editor
