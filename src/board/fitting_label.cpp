/*
 * Draws a text in the largest font size at which it fits the label, and cuts it with an ellipsis
 * when even the smallest size is too large. Painting asks fit() for the lines, which calls
 * computeFit() only when its cached result no longer applies; that in turn wraps the text at
 * falling sizes. A long text can be given as a head to draw now and a callback that yields the
 * whole text later, which finishText() puts in place.
 */
#include "board/fitting_label.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace {

struct Wrapped {
    std::vector<int> starts; // where each line that fits begins in the text
    std::vector<int> lengths;
    std::vector<int> tops;
    std::vector<int> heights;
    bool complete = false; // every character found a place
};

Wrapped wrap(const QString& text, const QFont& font, QSize box)
{
    Wrapped out;
    QTextLayout layout(text, font);
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    int y = 0;
    out.complete = true;
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(box.width());
        const int height = int(std::ceil(line.height()));
        // The first line is kept even when it is too tall, so a very low box still shows
        // something.
        if (y + height > box.height() && !out.starts.empty()) {
            out.complete = false;
            break;
        }
        out.starts.push_back(line.textStart());
        out.lengths.push_back(line.textLength());
        out.tops.push_back(y);
        out.heights.push_back(height);
        y += height;
        // Only a first line taller than the box gets here. With a box 20 high and a line of 25,
        // the text counts as complete if that one line holds all of it.
        if (y > box.height()) {
            out.complete = line.textStart() + line.textLength() >= text.size();
            break;
        }
    }
    layout.endLayout();
    return out;
}

} // namespace

FittingLabel::FittingLabel(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(false); // the wrapping is ours; QLabel's own is slow on long texts
}

void FittingLabel::setWholeText(const QString& text)
{
    // Dropping the callback cancels a pending text; its queued finishText() then finds nothing to
    // do.
    head_ = QString();
    whole_ = nullptr;
    setText(text);
}

void FittingLabel::setTextInTwoSteps(QString head, std::function<QString()> whole)
{
    head_ = std::move(head);
    whole_ = std::move(whole);
    // setText() is not called yet, so text() returns the previous text until finishText() has run.
    update();
    // Runs before the frame would (a repaint is a low-priority event), and sends it first.
    QMetaObject::invokeMethod(this, &FittingLabel::finishText, Qt::QueuedConnection);
}

void FittingLabel::finishText()
{
    if (!whole_)
        return;
    // Sending the window's pending update now paints the head before the possibly slow callback
    // starts.
    if (isVisible())
        QCoreApplication::sendPostedEvents(window(), QEvent::UpdateRequest);
    // The callback is taken out before it is called, so a further call of finishText(), nested or
    // queued, returns at once.
    const std::function<QString()> whole = std::move(whole_);
    whole_ = nullptr;
    setText(whole());
    head_ = QString();
}

int FittingLabel::fittedPixelSize() const { return fit().pixels; }
bool FittingLabel::fittedElided() const { return fit().elided; }

const FittingLabel::Fit& FittingLabel::fit() const
{
    const QString drawn = drawnText();
    // A change beyond the first kMostCharacters characters keeps the cached fit, since
    // computeFit() looks at nothing past them except whether the text is longer.
    if (fit_.size != size() || fit_.labelFont != font() ||
        fit_.truncated != (drawn.size() > kMostCharacters) ||
        fit_.sample != QStringView(drawn).left(kMostCharacters))
        fit_ = computeFit();
    return fit_;
}

FittingLabel::Fit FittingLabel::computeFit() const
{
    Fit result;
    const QString drawn = drawnText();
    result.truncated = drawn.size() > kMostCharacters;
    result.sample = drawn.left(kMostCharacters);
    result.size = size();
    result.labelFont = font();
    const bool truncated = result.truncated;
    const QString& sample = result.sample;
    const QSize box = size();

    // pixelSize() is -1 for a font set in points, hence the lower bound of 1.
    const int largest = std::max(1, font().pixelSize());
    const int smallest = std::max(1, int(std::lround(largest * kMinimumScale)));
    QFont trial = font();
    Wrapped wrapped;
    // A text cut at kMostCharacters never fits whole: it goes straight to the smallest font.
    for (int pixels = truncated ? smallest : largest;;
         pixels = std::max(smallest, pixels - std::max(1, pixels / 10))) {
        // The size falls by a tenth, at least one pixel: 40, 36, 33, 30, 27, 25 and so on. It is
        // held at the smallest size, where the loop ends whether or not the text fits.
        trial.setPixelSize(pixels);
        wrapped = wrap(sample, trial, box);
        result.pixels = pixels;
        if ((wrapped.complete && !truncated) || pixels == smallest)
            break;
    }
    result.font = trial;
    result.elided = !(wrapped.complete && !truncated);

    const std::size_t count = wrapped.starts.size();
    for (std::size_t n = 0; n < count; ++n) {
        QString lineText = sample.mid(wrapped.starts[n], wrapped.lengths[n]);
        // A line includes the spaces it was broken at; without them it is centred by its visible
        // characters.
        while (lineText.endsWith(QLatin1Char(' ')))
            lineText.chop(1);
        if (result.elided && n + 1 == count) {
            // The last line that fits carries the rest of the text, cut with an ellipsis.
            const QFontMetrics metrics(trial);
            // The rest may contain line breaks; simplified() turns each run of white space into
            // one space, so that it can be drawn as a single line.
            lineText = metrics.elidedText(sample.mid(wrapped.starts[n]).simplified(),
                                          Qt::ElideRight, box.width());
        }
        result.lines.push_back({lineText, wrapped.tops[n], wrapped.heights[n]});
    }
    return result;
}

void FittingLabel::paintEvent(QPaintEvent*)
{
    // A repaint with size, font and text unchanged uses the cached lines and wraps nothing.
    const Fit& current = fit();
    QPainter painter(this);
    painter.setFont(current.font);
    painter.setPen(palette().color(QPalette::WindowText));
    for (const Line& line : current.lines)
        painter.drawText(QRect(0, line.top, width(), line.height),
                         Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, line.text);
}
