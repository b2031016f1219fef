#include "board/fitting_button.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

QRect FittingButton::captionBox() const
{
    QStyleOptionButton option;
    initStyleOption(&option);
    return style()
        ->subElementRect(QStyle::SE_PushButtonContents, &option, this)
        .adjusted(1, 1, -1, -1);
}

void FittingButton::paintEvent(QPaintEvent* event)
{
    const QRect box = captionBox();
    if (QFontMetrics(font()).horizontalAdvance(text()) <= box.width()) {
        // One line at the button's own font, as the style draws it.
        fit_ = {};
        fit_.font = font();
        fit_.pixels = QFontInfo(font()).pixelSize();
        fit_.lines.push_back({text(), 0, box.height()});
        return QPushButton::paintEvent(event);
    }
    // The frame as the style draws it, with no caption; then the caption fitted inside it.
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text.clear();
    QStylePainter painter(this);
    painter.drawControl(QStyle::CE_PushButton, option);
    fit_ = text_fit::fitText(text(), font(), box.size());
    int height = 0;
    for (const text_fit::Line& line : fit_.lines)
        height = std::max(height, line.top + line.height);
    painter.translate(box.left(), box.top() + (box.height() - height) / 2);
    text_fit::paintFit(painter, fit_, box.width(), option.palette.color(QPalette::ButtonText));
}
