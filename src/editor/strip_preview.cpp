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
    QImage out(std::max(strips.question.width(), strips.answer.width()),
               strips.question.height() + strips.answer.height(), QImage::Format_RGB32);
    out.fill(strips.question.pixel(0, 0));
    QPainter painter(&out);
    painter.drawImage(0, 0, strips.question);
    painter.drawImage(0, strips.question.height(), strips.answer);
    return out;
}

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

StripPreview::StripPreview(const question_check::Boards& boards, QWidget* parent)
    : QWidget(parent), boards_(boards)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    designedView_ = titled(layout, Field::PreviewDesigned);
    fullScreenView_ = titled(layout, Field::PreviewFullScreen);
    layout->addStretch(1);
}

StripPreview::Strips StripPreview::drawn(const StripFitter& fitter, const Row& row) const
{
    const qreal ratio = devicePixelRatioF();
    return {fitter.questionImage(row.question, ratio), fitter.answerImage(row.answer, ratio)};
}

void StripPreview::showRow(const Row& row)
{
    designed_ = drawn(boards_.designed, row);
    fullScreen_ = drawn(boards_.fullScreen, row);
    designedView_->setImage(stacked(designed_));
    fullScreenView_->setImage(stacked(fullScreen_));
    fullScreenView_->setHintWidth(designedView_->image().width());
}

} // namespace editor
