/*
 * Mirrors the pictures of the open question into two columns, each a heading over a picture. A
 * change on the board refreshes both columns and asks the shelf for console-sized copies; a copy
 * that arrives later refreshes only its own column. The headings are worded from the names,
 * failures and notes the board holds and from the shelf's failures. Each column remembers the
 * cache key of the copy it shows, and that key must be zeroed whenever the label is cleared or the
 * pixmap has to be made again.
 */
#include "console/console_pictures.h"

#include "board/question_pictures.h"
#include "board/ratio_watch.h"
#include "questions/picture_file.h"

#include <QGridLayout>
#include <QLabel>
#include <QPixmap>

namespace {

QLabel* makeLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromUtf8(name));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

QString titleOf(PictureSide side)
{
    return side == PictureSide::Question ? QStringLiteral("Картинка к вопросу")
                                         : QStringLiteral("Картинка к ответу");
}

} // namespace

ConsolePictures::ConsolePictures(QuestionPictures& pictures, QWidget* parent)
    : QWidget(parent), pictures_(pictures), question_{PictureSide::Question,
                                                      makeLabel(this, "questionPictureHeading"),
                                                      makeLabel(this, "questionPicture")},
      answer_{PictureSide::Answer, makeLabel(this, "answerPictureHeading"),
              makeLabel(this, "answerPicture")}
{
    setObjectName(QStringLiteral("pictures"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    int column = 0;
    for (Side* side : {&question_, &answer_}) {
        const QString title = titleOf(side->side);
        side->heading->setAccessibleName(title);
        side->picture->setAccessibleName(title);
        side->picture->setMinimumSize(kMostSize / 2);
        side->picture->setAlignment(Qt::AlignCenter);
        grid->addWidget(side->heading, 0, column);
        grid->addWidget(side->picture, 1, column);
        ++column;
    }
    connect(&pictures_, &QuestionPictures::changed, this, &ConsolePictures::refresh);
    // A copy can arrive after the game has moved on; one for a slot other than the open question
    // is ignored.
    connect(&shelf_, &PictureShelf::arrived, this, [this](PictureKey key) {
        if (key.slot == pictures_.openQuestion())
            refreshSide(key.side == PictureSide::Question ? question_ : answer_);
    });
    new RatioWatch(*this, [this] { ratioChanged(); });
    setVisible(false);
}

void ConsolePictures::refresh()
{
    const bool any = pictures_.names(PictureSide::Question) || pictures_.names(PictureSide::Answer);
    setVisible(any);
    // Stays ahead of the early return, so that the shelf's list is renewed even when the open
    // question names no picture.
    want();
    if (!any)
        return;
    refreshSide(question_);
    refreshSide(answer_);
}

// The open question's pictures, fitted to the most the console shows in the device pixels of
// its screen; the others are let go. Each only once the board has its own: the board's picture
// comes first, and the console's decoding never competes with it for the machine.
void ConsolePictures::want()
{
    std::vector<PictureShelf::Wanted> wanted;
    for (PictureSide side : {PictureSide::Question, PictureSide::Answer})
        if (pictures_.image(side))
            wanted.push_back({{pictures_.openQuestion(), side}, pictures_.name(side), true});
    // The size is asked for in device pixels: 360 by 200 becomes 540 by 300 at a ratio of 1.5.
    shelf_.want(wanted, pictures_.folder(), kMostSize * devicePixelRatioF());
}

void ConsolePictures::ratioChanged()
{
    // Otherwise a matching key could keep a pixmap that is still marked with the old ratio.
    question_.shownKey = answer_.shownKey = 0;
    refresh();
}

void ConsolePictures::refreshSide(Side& side)
{
    const QString title = titleOf(side.side);
    if (!pictures_.names(side.side)) {
        side.heading->setText(title + QStringLiteral(": нет"));
        side.picture->clear();
        side.shownKey = 0;
        return;
    }
    const PictureKey key{pictures_.openQuestion(), side.side};
    const std::optional<PictureFailure> failed = shelf_.failure(key);
    // The board's own failure comes first; the shelf's is told only when the board has none.
    QString failure = pictures_.failure(side.side);
    if (failure.isEmpty() && failed)
        failure = describePictureFailure(*failed, pictures_.name(side.side));
    const QImage* image = shelf_.image(key);
    if (!failure.isEmpty())
        side.heading->setText(title + QStringLiteral(" не показывается: ") + failure);
    else if (!image)
        side.heading->setText(title + QStringLiteral(": готовится…"));
    else
        side.heading->setText(title);
    // The note takes a second line, its first letter made a capital, and gives way to a failure.
    if (const QString note = pictures_.note(side.side); failure.isEmpty() && !note.isEmpty())
        side.heading->setText(side.heading->text() + u'\n' + note.left(1).toUpper() + note.mid(1));
    side.heading->setAccessibleName(side.heading->text());
    if (!image) {
        side.picture->clear();
        // Forgotten with the label's content, or the same copy coming back would match the key and
        // leave the label blank.
        side.shownKey = 0;
        return;
    }
    // Made a pixmap once for each copy, not at every refresh of the console; drawn pixel for
    // pixel.
    if (image->cacheKey() == side.shownKey)
        return;
    side.shownKey = image->cacheKey();
    QPixmap pixmap = QPixmap::fromImage(*image);
    // At a ratio of 1.5, a pixmap 540 pixels wide takes up 360 in the layout.
    pixmap.setDevicePixelRatio(devicePixelRatioF());
    side.picture->setPixmap(pixmap);
}
