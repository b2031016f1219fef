#include "console/console_pictures.h"

#include "board/question_pictures.h"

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
    setVisible(false);
}

void ConsolePictures::refresh()
{
    const bool any = pictures_.names(PictureSide::Question) || pictures_.names(PictureSide::Answer);
    setVisible(any);
    if (!any)
        return;
    refreshSide(question_);
    refreshSide(answer_);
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
    const QString failure = pictures_.failure(side.side);
    const QImage* image = pictures_.image(side.side);
    if (!failure.isEmpty())
        side.heading->setText(title + QStringLiteral(" не показывается: ") + failure);
    else if (!image)
        side.heading->setText(title + QStringLiteral(": готовится…"));
    else
        side.heading->setText(title);
    if (const QString note = pictures_.note(side.side); failure.isEmpty() && !note.isEmpty())
        side.heading->setText(side.heading->text() + u'\n' + note.left(1).toUpper() + note.mid(1));
    side.heading->setAccessibleName(side.heading->text());
    if (!image) {
        side.picture->clear();
        side.shownKey = 0;
        return;
    }
    // Scaled once for each picture, not at every refresh of the console.
    if (image->cacheKey() == side.shownKey)
        return;
    side.shownKey = image->cacheKey();
    const QImage small = image->scaled(kMostSize * devicePixelRatioF(), Qt::KeepAspectRatio,
                                       Qt::SmoothTransformation);
    QPixmap pixmap = QPixmap::fromImage(small);
    pixmap.setDevicePixelRatio(devicePixelRatioF());
    side.picture->setPixmap(pixmap);
}
