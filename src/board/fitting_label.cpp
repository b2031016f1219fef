/*
 * Draws a label's text fitted to its size, and can show the head of a long text before the whole
 * is made. setTextInTwoSteps stores the head and queues finishText, which sends the pending frame
 * and then calls the stored function. Painting and the size queries share one cached fit, remade
 * when the text's start, the size or the font changes.
 */
#include "board/fitting_label.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPainter>

FittingLabel::FittingLabel(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(false); // the wrapping is ours; QLabel's own is slow on long texts
}

void FittingLabel::setWholeText(const QString& text)
{
    // With `whole_` empty, a finishText still queued finds nothing to do.
    head_ = QString();
    whole_ = nullptr;
    setText(text);
}

void FittingLabel::setTextInTwoSteps(QString head, std::function<QString()> whole)
{
    head_ = std::move(head);
    whole_ = std::move(whole);
    update();
    // Runs before the frame would (a repaint is a low-priority event), and sends it first.
    QMetaObject::invokeMethod(this, &FittingLabel::finishText, Qt::QueuedConnection);
}

void FittingLabel::finishText()
{
    if (!whole_)
        return;
    if (isVisible())
        QCoreApplication::sendPostedEvents(window(), QEvent::UpdateRequest);
    // Taken out and cleared before the call, so that textToCome() is already false when setText
    // runs.
    const std::function<QString()> whole = std::move(whole_);
    whole_ = nullptr;
    setText(whole());
    head_ = QString();
}

int FittingLabel::fittedPixelSize() const { return fit().pixels; }
bool FittingLabel::fittedElided() const { return fit().elided; }

const text_fit::Fit& FittingLabel::fit() const
{
    using text_fit::kMostCharacters;
    const QString drawn = drawnText();
    const bool truncated = drawn.size() > kMostCharacters;
    // Only the laid-out start and the cut flag are compared, so replacing a head of
    // kHeadCharacters with its whole text keeps the fit.
    if (fit_.size != size() || fit_.labelFont != font() || fit_.truncated != truncated ||
        fit_.sample != QStringView(drawn).left(kMostCharacters)) {
        fit_.sample = drawn.left(kMostCharacters);
        fit_.truncated = truncated;
        fit_.size = size();
        fit_.labelFont = font();
        fit_.fit = text_fit::fitText(drawn, font(), size());
    }
    return fit_.fit;
}

void FittingLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    text_fit::paintFit(painter, fit(), width(), palette().color(QPalette::WindowText));
}
