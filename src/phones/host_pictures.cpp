/*
 * Keeps, for the question and the answer, the picture text and the note that message() puts into
 * JSON, and signals when either differs from before. A change on the board, a copy arriving on the
 * shelf and setOn() all lead to refresh(), which first tells the shelf what is wanted and then
 * works out each side. message() reads only what the last refresh stored.
 */
#include "phones/host_pictures.h"

#include "board/form1.h"
#include "board/question_pictures.h"
#include "questions/picture_file.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>

namespace {

QString titleOf(PictureSide side)
{
    return side == PictureSide::Question ? QStringLiteral("Картинка к вопросу")
                                         : QStringLiteral("Картинка к ответу");
}

// The picture as a data: address of a JPEG; what is transparent is on the page's white.
QString encoded(const QImage& image)
{
    // RGB32 has no transparency and a new QImage starts with undefined pixels, so the white must
    // go in before the drawing.
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    // The temporary painter ends with this statement, so the drawing is finished before the writer
    // reads the image.
    QPainter(&flat).drawImage(0, 0, image);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(85);
    if (!writer.write(flat))
        return {};
    return QStringLiteral("data:image/jpeg;base64,") + QString::fromLatin1(bytes.toBase64());
}

} // namespace

HostPictures::HostPictures(Form1& board, QObject* parent) : QObject(parent), board_(board)
{
    connect(&board_.pictures(), &QuestionPictures::changed, this, &HostPictures::refresh);
    connect(&shelf_, &PictureShelf::arrived, this, &HostPictures::refresh);
}

void HostPictures::setOn(bool on)
{
    on_ = on;
    refresh();
}

QJsonObject HostPictures::message(PictureSide side) const
{
    const Side& shown = side == PictureSide::Question ? question_ : answer_;
    return {{"t", "picture"},
            {"side", side == PictureSide::Question ? "question" : "answer"},
            {"alt", titleOf(side)},
            {"data", shown.data},
            {"note", shown.note}};
}

bool HostPictures::shows(PictureSide side) const
{
    const QuestionPictures& pictures = board_.pictures();
    return on_ && pictures.names(side) && (side == PictureSide::Question || board_.answerShown());
}

void HostPictures::refresh()
{
    want();
    refreshSide(question_);
    refreshSide(answer_);
}

// The pictures shown, each only once the board has its own copy.
void HostPictures::want()
{
    QuestionPictures& pictures = board_.pictures();
    std::vector<PictureShelf::Wanted> wanted;
    for (PictureSide side : {PictureSide::Question, PictureSide::Answer})
        if (shows(side) && pictures.image(side))
            wanted.push_back({{pictures.openQuestion(), side}, pictures.name(side), true});
    // Passed on even when empty, as after setOn(false), so the shelf does not keep an outdated
    // list.
    shelf_.want(wanted, pictures.folder(), kMostSize);
}

// Why the side's picture is not shown, in the console's words; empty when it is.
QString HostPictures::failureOf(PictureSide side) const
{
    const QuestionPictures& pictures = board_.pictures();
    // The board's own failure comes first; the shelf is asked only when the board reports none.
    if (QString failure = pictures.failure(side); !failure.isEmpty())
        return failure;
    const std::optional<PictureFailure> failed = shelf_.failure({pictures.openQuestion(), side});
    return failed ? describePictureFailure(*failed, pictures.name(side)) : QString();
}

// The side's copy as a data: address, encoded once for each copy.
QString HostPictures::dataOf(Side& side)
{
    const QImage* image = shelf_.image({board_.pictures().openQuestion(), side.side});
    if (!image)
        return {};
    // The key changes with the image, so a refresh caused by the other side reuses the text
    // already encoded.
    if (image->cacheKey() != side.encodedKey) {
        side.encoded = encoded(*image);
        side.encodedKey = image->cacheKey();
    }
    return side.encoded;
}

void HostPictures::refreshSide(Side& side)
{
    // Both stay empty for a side that is not shown, which blanks a picture sent earlier.
    QString data;
    QString note;
    if (shows(side.side)) {
        if (const QString failure = failureOf(side.side); !failure.isEmpty()) {
            note = titleOf(side.side) + QStringLiteral(" не показывается: ") + failure;
        } else {
            // Empty until the shelf has its copy; arrived() then brings another refresh.
            data = dataOf(side);
            // What the console notes of a picture shown all the same.
            const QString near = board_.pictures().note(side.side);
            note = near.left(1).toUpper() + near.mid(1);
        }
    }
    if (data == side.data && note == side.note)
        return;
    // Stored before the signal, so that a slot calling message() gets the new values.
    side.data = data;
    side.note = note;
    emit changed(side.side);
}
