#pragma once

#include <QFont>
#include <QSize>
#include <QString>
#include <QStringView>

#include <vector>

class QColor;
class QPainter;

// How a strip of the board fits a text into its box: the text wraps at word boundaries; a text
// that does not fit is drawn in a smaller font, step by step down to a readable minimum, and
// what still does not fit is cut with an ellipsis. However long the text, only as much of it
// is laid out as could ever fit. A plain function of the text, the strip's font and its box,
// with no widget: the board's strips, the file's check and the editor's preview all draw and
// judge a text by it.
namespace text_fit {

// The smallest font, as a share of the strip's own font size.
inline constexpr double kMinimumScale = 0.6;
// No strip can show more characters than this at its smallest font.
inline constexpr qsizetype kMostCharacters = 4096;

struct Line {
    QString text;
    int top;
    int height;
};

struct Fit {
    QFont font;          // the font the text is drawn in, perhaps smaller than the strip's
    int pixels = 0;      // its pixel size
    bool elided = false; // cut with "…" even at the smallest font
    std::vector<Line> lines;
};

// `text` as the strip shows it (control characters already made visible), `font` the strip's
// own font, `box` its size in pixels.
Fit fitText(QStringView text, const QFont& font, QSize box);

// Draws the fitted lines centred across `width`, in `colour`.
void paintFit(QPainter& painter, const Fit& fit, int width, const QColor& colour);

} // namespace text_fit
