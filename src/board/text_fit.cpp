/*
 * Sets a text into a box by trying ever smaller fonts until every character has a place. wrap()
 * lays the text out at one size and records the lines that fit; fitText() repeats it down to a
 * smallest size, where what is left over is cut with an ellipsis. The resulting Fit carries the
 * font and the lines with their tops, so paintFit() draws without wrapping again.
 */
#include "board/text_fit.h"

#include <QColor>
#include <QFontMetrics>
#include <QPainter>
#include <QRect>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace text_fit {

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
        // The first line is taken even when it alone is taller than the box, so there is something
        // to draw. In a box 30 high with lines of 12, the tops are 0 and 12, and a third line
        // would end at 36, so the text is incomplete.
        if (y + height > box.height() && !out.starts.empty()) {
            out.complete = false;
            break;
        }
        out.starts.push_back(line.textStart());
        out.lengths.push_back(line.textLength());
        out.tops.push_back(y);
        out.heights.push_back(height);
        y += height;
        // Reached only by a first line taller than the box; it counts as whole if it holds all the
        // text.
        if (y > box.height()) {
            out.complete = line.textStart() + line.textLength() >= text.size();
            break;
        }
    }
    layout.endLayout();
    return out;
}

} // namespace

Fit fitText(QStringView text, const QFont& font, QSize box)
{
    Fit result;
    const bool truncated = text.size() > kMostCharacters;
    const QString sample = text.left(kMostCharacters).toString();

    const int largest = std::max(1, font.pixelSize());
    const int smallest = std::max(1, int(std::lround(largest * kMinimumScale)));
    // Each step takes off a tenth, at least one pixel: from 40 the sizes are 36, 33, 30, 27 and so
    // on, but never below the smallest.
    QFont trial = font;
    Wrapped wrapped;
    // A text cut at kMostCharacters never fits whole: it goes straight to the smallest font.
    for (int pixels = truncated ? smallest : largest;;
         pixels = std::max(smallest, pixels - std::max(1, pixels / 10))) {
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
        while (lineText.endsWith(QLatin1Char(' ')))
            lineText.chop(1);
        if (result.elided && n + 1 == count) {
            // The last line that fits carries the rest of the text, cut with an ellipsis.
            const QFontMetrics metrics(trial);
            // Takes everything from this line's start, not just its own words; simplified() turns
            // line breaks and runs of spaces into single spaces, since this is drawn as one line.
            lineText = metrics.elidedText(sample.mid(wrapped.starts[n]).simplified(),
                                          Qt::ElideRight, box.width());
        }
        result.lines.push_back({lineText, wrapped.tops[n], wrapped.heights[n]});
    }
    return result;
}

void paintFit(QPainter& painter, const Fit& fit, int width, const QColor& colour)
{
    painter.setFont(fit.font);
    painter.setPen(colour);
    for (const Line& line : fit.lines)
        painter.drawText(QRect(0, line.top, width, line.height),
                         Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, line.text);
}

} // namespace text_fit
