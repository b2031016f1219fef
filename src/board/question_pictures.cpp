#include "board/question_pictures.h"

#include "board/board_canvas.h"
#include "board/board_window.h"
#include "board/figure_label.h"
#include "board/form1.h"
#include "board/number_text.h"
#include "board/open_question.h"
#include "questions/module1.h"

#include <QDebug>
#include <QMetaObject>

namespace {

constexpr PictureSide kSides[] = {PictureSide::Question, PictureSide::Answer};

void addWanted(std::vector<PictureShelf::Wanted>& wanted, int slot, bool now = false)
{
    for (PictureSide side : kSides)
        if (const QString& name = Модуль1::pictures.name(side, slot); !name.isEmpty())
            wanted.push_back({{slot, side}, name, now});
}

} // namespace

QuestionPictures::QuestionPictures(Form1& board) : board_(board)
{
    BoardControls& controls = board_.controls();
    controls.onHandled([this](control::Name) { refresh(); });
    connect(&shelf_, &PictureShelf::arrived, this, &QuestionPictures::arrived);
    connect(controls.window()->canvas(), &BoardCanvas::pictureAreaChanged, this,
            &QuestionPictures::refresh);
}

void QuestionPictures::refresh()
{
    if (!Модуль1::pictures.any())
        return;
    const bool open = open_question::isOpen(board_);
    open_ = open ? board_.openSlot() : 0;
    answerShown_ = open && open_question::answerShown(board_);
    prepareAhead(open_question::roundStart(board_));
    show();
    emit changed();
}

void QuestionPictures::refreshAfterThisEvent()
{
    QMetaObject::invokeMethod(this, &QuestionPictures::refresh, Qt::QueuedConnection);
}

// The open question's pictures, those of the numbers still shown, and the next round's once
// it can be opened.
void QuestionPictures::prepareAhead(int roundStart)
{
    const BoardControls& controls = board_.controls();
    std::vector<PictureShelf::Wanted> wanted;
    if (open_)
        addWanted(wanted, open_, true);
    for (control::Name number : control::kNumbers)
        if (controls.isShown(number))
            addWanted(wanted, roundStart + number_text::leadingValue(controls.caption(number)));
    if (controls.isEnabled(control::nextRound))
        for (int n = 1; n <= Form1::kRoundSize; ++n)
            addWanted(wanted, roundStart + Form1::kRoundSize + n);
    shelf_.want(wanted, Модуль1::pictures.folder, controls.window()->canvas()->pictureBox());
}

void QuestionPictures::show()
{
    std::optional<PictureKey> key;
    if (open_ && answerShown_ && names(PictureSide::Answer))
        key = PictureKey{open_, PictureSide::Answer};
    else if (open_ && names(PictureSide::Question))
        key = PictureKey{open_, PictureSide::Question};
    shown_ = key;
    const QImage* image = key ? shelf_.image(*key) : nullptr;
    BoardWindow* window = board_.controls().window();
    window->canvas()->setQuestionPicture(image ? *image : QImage());
    if (auto* figure = qobject_cast<FigureLabel*>(window->label(control::countdownFigure)))
        figure->setOverPicture(image != nullptr);
}

void QuestionPictures::arrived(PictureKey key)
{
    if (const std::optional<PictureFailure> failure = shelf_.failure(key))
        qWarning().noquote() << QStringLiteral("вопрос %1: %2")
                                    .arg(key.slot)
                                    .arg(describePictureFailure(
                                        *failure, Модуль1::pictures.name(key.side, key.slot)));
    if (key.slot != open_)
        return;
    show();
    emit changed();
}

const QImage* QuestionPictures::image(PictureSide side) const
{
    return open_ ? shelf_.image({open_, side}) : nullptr;
}

bool QuestionPictures::names(PictureSide side) const
{
    return open_ && !Модуль1::pictures.name(side, open_).isEmpty();
}

QString QuestionPictures::failure(PictureSide side) const
{
    if (!open_)
        return {};
    const std::optional<PictureFailure> failure = shelf_.failure({open_, side});
    return failure ? describePictureFailure(*failure, Модуль1::pictures.name(side, open_))
                   : QString();
}
