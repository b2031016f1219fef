/*
 * Paints the help card from the rows it was last given, keeping no measurements between paints.
 * The widget's own font gives the scale: panelRect() takes the margins from it and fontsToFit()
 * the starting row size. paintEvent() then derives every other length from the row font that
 * fitted, so title, rows and gaps shrink together. setRows() must therefore only store the rows
 * and ask for a repaint.
 */
#include "board/help_card.h"

#include "board/board_canvas.h"
#include "board/layout.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Sizes as shares of the row font's pixel height, so the card scales with the board.
constexpr double kTitleSize = 1.4;
constexpr double kRowHeight = 1.7;
constexpr double kTitleHeight = 2.4;
// Counts only when the fit is computed, twice across and twice down. Painting centres the block
// instead, so the padding shows up as the space left around it.
constexpr double kPadding = 0.9;
constexpr double kColumnGap = 1.0;
constexpr double kBorder = 0.12;
// How much of the board shows through around the card: a dimmed board says "not now".
constexpr int kDimAlpha = 150;

QColor colour(const layout::Colour& c) { return QColor(c.red, c.green, c.blue); }

// The font of a control of the board, at another size.
QFont boardFont(control::Name control, int pixels)
{
    // Family, weight and slant come from the control's look and only the size is replaced. It is
    // held at 1 or more because QFont takes no pixel size of 0.
    QFont font = layout::fontOf(layout::lookOf(control));
    font.setPixelSize(std::max(1, pixels));
    return font;
}

int scaled(double share, int pixels) { return int(std::lround(share * pixels)); }

} // namespace

HelpCard::HelpCard(BoardCanvas* canvas, QString title, std::vector<Row> rows)
    : QWidget(canvas), title_(std::move(title))
{
    setObjectName(QStringLiteral("HelpCard"));
    // Opening or clicking the card leaves the keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(title_);
    setRows(std::move(rows));
    canvas->place(this, QRect(QPoint(0, 0), layout::kClientSize), kRowPixels, false);
    setVisible(false);
}

void HelpCard::setRows(std::vector<Row> rows)
{
    rows_ = std::move(rows);
    QStringList lines;
    for (const Row& row : rows_)
        lines << row.keys + QStringLiteral(": ") + row.does;
    // The rows are painted, not held in child labels, so a screen reader gets them from this
    // description, one line to a row.
    setAccessibleDescription(lines.join(QLatin1Char('\n')));
    update();
}

void HelpCard::setOpen(bool open)
{
    // Raised at each opening, so that a sibling widget created or raised since the last one cannot
    // cover the card.
    if (open)
        raise();
    setVisible(open);
}

void HelpCard::mousePressEvent(QMouseEvent* event)
{
    // QWidget's own handler would ignore the press and so pass it on to the canvas.
    event->accept();
    setOpen(false);
}

QRect HelpCard::panelRect() const
{
    // One font height at the sides and two thirds of it above and below: a 34 pixel font gives 34
    // and 22.
    const int margin = font().pixelSize();
    return rect().adjusted(margin, margin * 2 / 3, -margin, -margin * 2 / 3);
}

HelpCard::Columns HelpCard::columnsFor(const Fonts& fonts) const
{
    const QFontMetrics metrics(fonts.rows);
    Columns columns;
    for (const Row& row : rows_) {
        columns.keys = std::max(columns.keys, metrics.horizontalAdvance(row.keys));
        columns.does = std::max(columns.does, metrics.horizontalAdvance(row.does));
    }
    return columns;
}

// The row font of the canvas's scale, made smaller only if the longest row would not fit.
HelpCard::Fonts HelpCard::fontsToFit(QRect panel) const
{
    const auto fontsAt = [this](int pixels) {
        return Fonts{boardFont(control::roundNumber, scaled(kTitleSize, pixels)),
                     boardFont(control::questionStrip, pixels)};
    };
    const int pixels = font().pixelSize();
    const Fonts fonts = fontsAt(pixels);
    const Columns columns = columnsFor(fonts);
    const int width = columns.keys + columns.does + scaled(kColumnGap + 2 * kPadding, pixels);
    // With ten rows at 34 pixels the height is 21.2 × 34, rounded to 721. A panel 600 high gives a
    // shrink of 0.832 and a font of 28 pixels, cut down rather than rounded so that it does not
    // grow past the fit.
    const int height =
        scaled(kTitleHeight + kRowHeight * double(rows_.size()) + 2 * kPadding, pixels);
    const double shrink = std::min({1.0, double(panel.width()) / std::max(1, width),
                                    double(panel.height()) / std::max(1, height)});
    return shrink < 1.0 ? fontsAt(int(pixels * shrink)) : fonts;
}

void HelpCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), QColor(0, 0, 0, kDimAlpha));

    const QRect panel = panelRect();
    const Fonts fonts = fontsToFit(panel);
    const int unit = fonts.rows.pixelSize();
    const int border = std::max(1, scaled(kBorder, unit));
    painter.setPen(QPen(colour(layout::kDarkPurple), border));
    painter.setBrush(palette().color(QPalette::Button));
    // The pen is centred on the outline, so the rectangle is drawn in by half the border to keep
    // the whole stroke inside the panel.
    painter.drawRect(panel.adjusted(border / 2, border / 2, -border / 2, -border / 2));

    // The title and the rows as one block, centred on the card.
    const int titleHeight = scaled(kTitleHeight, unit);
    const int rowHeight = scaled(kRowHeight, unit);
    int y = panel.top() + (panel.height() - titleHeight - rowHeight * int(rows_.size())) / 2;
    painter.setFont(fonts.title);
    painter.setPen(colour(layout::kRed));
    painter.drawText(QRect(panel.left(), y, panel.width(), titleHeight), Qt::AlignCenter, title_);
    y += titleHeight;

    // Measured again with the fitted fonts, which may be smaller than those the fit began with.
    const Columns columns = columnsFor(fonts);
    const int gap = scaled(kColumnGap, unit);
    const int left = panel.left() + (panel.width() - columns.keys - gap - columns.does) / 2;
    painter.setFont(fonts.rows);
    for (const Row& row : rows_) {
        painter.setPen(colour(layout::kDarkPurple));
        painter.drawText(QRect(left, y, columns.keys, rowHeight), Qt::AlignLeft | Qt::AlignVCenter,
                         row.keys);
        painter.setPen(palette().color(QPalette::ButtonText));
        painter.drawText(QRect(left + columns.keys + gap, y, columns.does, rowHeight),
                         Qt::AlignLeft | Qt::AlignVCenter, row.does);
        y += rowHeight;
    }
}
