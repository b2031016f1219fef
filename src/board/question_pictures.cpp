/*
 * Turns the state of play into pictures on the canvas. follow() takes a moment, asks the shelf for
 * the pictures its slots name and draws what fits the moment; arrived() draws again when a picture
 * of the open question comes ready or fails. A still comes from the shelf, an animation through
 * the player, whose callback draws its later frames. The getters that take a side answer for the
 * open question only, and give nothing while none is open.
 */
#include "board/question_pictures.h"

#include "board/board_canvas.h"
#include "board/board_window.h"
#include "board/figure_label.h"
#include "files/warning.h"
#include "questions/picture_names.h"

namespace {

constexpr PictureSide kSides[] = {PictureSide::Question, PictureSide::Answer};

} // namespace

QuestionPictures::QuestionPictures(BoardWindow& window, const PictureNames& names)
    : window_(window), names_(names),
      player_([this](const QImage& frame) { window_.canvas()->setQuestionPicture(frame); })
{
    connect(&shelf_, &PictureShelf::arrived, this, &QuestionPictures::arrived);
}

void QuestionPictures::follow(const PicturesMoment& moment)
{
    if (held_) {
        held_->moment = moment;
        return;
    }
    if (!names_.any())
        return;
    // Set before want(), which can emit arrived on the spot for a copy it already has; arrived()
    // reads moment_.open.
    moment_ = moment;
    // For slots 3 and 5 with both sides named, the order is 3's question, 3's answer, 5's
    // question, 5's answer, and the shelf takes them in that order.
    std::vector<PictureShelf::Wanted> wanted;
    for (int slot : moment_.wanted)
        for (PictureSide side : kSides)
            if (const QString& name = names_.name(side, slot); !name.isEmpty())
                wanted.push_back({{slot, side}, name, slot == moment_.open});
    shelf_.want(wanted, names_.folder, window_.canvas()->pictureBox());
    show();
    emit changed();
}

void QuestionPictures::release()
{
    if (!held_)
        return;
    // Taken out first: while held_ is set, follow() would only store the moment again.
    const PicturesMoment kept = held_->moment;
    held_.reset();
    follow(kept);
}

void QuestionPictures::show()
{
    std::optional<PictureKey> key;
    const int open = moment_.open;
    // An answer without a picture of its own leaves the question's picture up.
    if (open && moment_.answerShown && names(PictureSide::Answer))
        key = PictureKey{open, PictureSide::Answer};
    else if (open && names(PictureSide::Question))
        key = PictureKey{open, PictureSide::Question};
    shown_ = key;
    // Called at every show(), yet an animation already playing goes on from its current frame; a
    // still picture gives null, which stops the player.
    player_.play(key ? shelf_.animation(*key) : nullptr);
    const QImage* image = player_.frame() ? player_.frame() : key ? shelf_.image(*key) : nullptr;
    window_.canvas()->setQuestionPicture(image ? *image : QImage());
    if (auto* figure = qobject_cast<FigureLabel*>(window_.label(control::countdownFigure)))
        figure->setOverPicture(image != nullptr);
}

void QuestionPictures::arrived(PictureKey key)
{
    if (const std::optional<PictureFailure> failure = shelf_.failure(key))
        files::warn(QStringLiteral("вопрос %1: %2")
                        .arg(key.slot)
                        .arg(describePictureFailure(*failure, names_.name(key.side, key.slot))));
    if (key.slot != moment_.open)
        return;
    show();
    emit changed();
}

const QImage* QuestionPictures::image(PictureSide side) const
{
    return moment_.open ? shelf_.image({moment_.open, side}) : nullptr;
}

bool QuestionPictures::names(PictureSide side) const { return !name(side).isEmpty(); }

QString QuestionPictures::name(PictureSide side) const
{
    return moment_.open ? names_.name(side, moment_.open) : QString();
}

const QString& QuestionPictures::folder() const { return names_.folder; }

QString QuestionPictures::failure(PictureSide side) const
{
    if (!moment_.open)
        return {};
    const std::optional<PictureFailure> failure = shelf_.failure({moment_.open, side});
    return failure ? describePictureFailure(*failure, name(side)) : QString();
}

QString QuestionPictures::note(PictureSide side) const
{
    if (!moment_.open)
        return {};
    const QString onDisk = shelf_.onDisk({moment_.open, side});
    return onDisk.isEmpty() ? QString() : describeNearName(names_.name(side, moment_.open), onDisk);
}
