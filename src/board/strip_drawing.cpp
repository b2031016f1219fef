/*
 * Works out where a strip lies on a scaled canvas, with its font and colours, once in the
 * constructor; fit() and draw() then use those for any caption without a widget.
 */
#include "board/strip_drawing.h"

#include "board/board_scale.h"
#include "board/control_pictures.h"
#include "board/layout.h"

#include <QApplication>
#include <QPainter>

StripDrawing::StripDrawing(control::Name strip, QSize canvas)
{
    const layout::Place& place = layout::placeOf(strip);
    const BoardScale scale = boardScale(canvas);
    rect = scale.map(place.rect);
    // As a label of the board gets it: the look's font over the desktop's, at this scale.
    font = layout::fontOf(*place.look).resolve(QApplication::font());
    font.setPixelSize(scale.fontPixels(place.look->pixels));
    const QPalette palette = layout::paletteOf(*place.look, QApplication::palette());
    background = palette.color(QPalette::Active, QPalette::Window);
    text = palette.color(QPalette::Active, QPalette::WindowText);
}

text_fit::Fit StripDrawing::fit(const QString& caption) const
{
    return text_fit::fitText(control_pictures::shown(caption), font, rect.size());
}

QImage StripDrawing::draw(const QString& caption, qreal devicePixelRatio) const
{
    // A 400 by 50 strip at ratio 2 gets an 800 by 100 image; with the ratio set on it, the painter
    // still works in 400 by 50, the units fit() measured in.
    QImage image(rect.size() * devicePixelRatio, QImage::Format_RGB32);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(background);
    QPainter painter(&image);
    text_fit::paintFit(painter, fit(caption), rect.width(), text);
    return image;
}
