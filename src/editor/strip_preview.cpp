/*
 * Draws the chosen question and answer with the board's own fitters, once for the designed size
 * and once for full screen, and tells which texts were cut. showRow() drives it all: it draws both
 * sets of strips and keeps them, hands each stacked pair to its view, then builds the note from
 * the kept fits. The note and the accessors therefore speak of the row shown last.
 */
#include "editor/strip_preview.h"

#include "editor/editor_names.h"
#include "editor/scaled_image.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace editor {

namespace {

// The question strip over the answer strip, as on the board.
QImage stacked(const StripPreview::Strips& strips)
{
    // As wide as the wider strip and as high as both: 1000 by 100 over 900 by 80 makes 1000 by
    // 180.
    QImage out(std::max(strips.question.width(), strips.answer.width()),
               strips.question.height() + strips.answer.height(), QImage::Format_RGB32);
    // The strip's corner colour fills what the strips leave uncovered, as a new QImage holds
    // undefined pixels. The question strip must not be empty, for its first pixel is read.
    out.fill(strips.question.pixel(0, 0));
    QPainter painter(&out);
    painter.drawImage(0, 0, strips.question);
    painter.drawImage(0, strips.question.height(), strips.answer);
    return out;
}

// The widgets are made without a parent; the layout gives them one, its own widget, which then
// owns them.
ScaledImage* titled(QVBoxLayout* layout, Field field)
{
    const QString name = QString::fromUtf8(fieldName(field));
    layout->addWidget(new QLabel(name));
    auto* view = new ScaledImage;
    view->setAccessibleName(name);
    view->setAccessibleDescription(
        QStringLiteral("Выбранный вопрос и ответ так, как их покажет табло"));
    layout->addWidget(view);
    return view;
}

} // namespace

// `boards` is kept by reference and must outlive the preview.
StripPreview::StripPreview(const question_check::Boards& boards, QWidget* parent)
    : QWidget(parent), boards_(boards)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    designedView_ = titled(layout, Field::PreviewDesigned);
    fullScreenView_ = titled(layout, Field::PreviewFullScreen);
    cut_ = new QLabel;
    cut_->setAccessibleName(QString::fromUtf8(fieldName(Field::PreviewCut)));
    cut_->setTextFormat(Qt::PlainText);
    cut_->setWordWrap(true);
    layout->addWidget(cut_);
    layout->addStretch(1);
}

// The order of the values is that of the members of Strips: both images, then both fits. The
// images are drawn at the pixel ratio the widget has at this moment.
StripPreview::Strips StripPreview::drawn(const StripFitter& fitter, const Row& row) const
{
    const qreal ratio = devicePixelRatioF();
    return {fitter.questionImage(row.question, ratio), fitter.answerImage(row.answer, ratio),
            fitter.question(row.question), fitter.answer(row.answer)};
}

// A line for each cut text on each board, so at most four: the question on both boards, then the
// answer.
QString StripPreview::cutNote() const
{
    QStringList told;
    const auto tell = [&told](const StripFitter::Fit& fit, const char* what, const QString& board) {
        if (fit.cut)
            told << QStringLiteral("%1 не помещается на табло %2 даже самым мелким шрифтом "
                                   "(%3 пикс.): его конец заменён «…». Сократите текст.")
                        .arg(QString::fromUtf8(what), board)
                        .arg(fit.pixels);
    };
    tell(designed_.questionFit, "Вопрос", boards_.designed.sizeName());
    tell(fullScreen_.questionFit, "Вопрос", boards_.fullScreen.sizeName());
    tell(designed_.answerFit, "Ответ", boards_.designed.sizeName());
    tell(fullScreen_.answerFit, "Ответ", boards_.fullScreen.sizeName());
    return told.join(QLatin1Char('\n'));
}

void StripPreview::showRow(const Row& row)
{
    designed_ = drawn(boards_.designed, row);
    fullScreen_ = drawn(boards_.fullScreen, row);
    designedView_->setImage(stacked(designed_));
    fullScreenView_->setImage(stacked(fullScreen_));
    // Takes the width from the image designedView_ was just given, so it must come after that
    // setImage().
    fullScreenView_->setHintWidth(designedView_->image().width());
    const QString note = cutNote();
    cut_->setText(note);
    // A label's accessible name stands for its text: a screen reader reads it in the
    // description.
    cut_->setAccessibleDescription(note);
    cut_->setVisible(!note.isEmpty());
}

} // namespace editor
