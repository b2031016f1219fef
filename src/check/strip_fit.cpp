/*
 * Measures how a text fits the board's strips by laying out a real board window that stays off the
 * screen. The constructor sizes and shows that window once; each question() or answer() then puts
 * its text on a strip and reads back what the label worked out. The text stays there until the
 * next call for the same strip, and stripImage() grabs it.
 */
#include "check/strip_fit.h"

#include "board/board_canvas.h"
#include "board/board_window.h"
#include "board/fitting_label.h"
#include "check/unseen_window.h"

StripFitter::StripFitter(QSize window) : window_(window)
{
    BoardWindow* board = controls_.window();
    // A default QSize is -1 by -1, hence not valid, and selects the designed placement.
    if (window.isValid())
        board->setGeometry(QRect(QPoint(0, 0), window));
    else
        board->placeAsDesigned();
    // Laid out and sized for real, but never put on a screen.
    board->setAttribute(Qt::WA_DontShowOnScreen);
    hideFromScreenReaders(board);
    board->show();
}

QSize StripFitter::clientSize() const { return controls_.window()->canvas()->size(); }

QString StripFitter::sizeName() const
{
    const QSize size = window_.isValid() ? window_ : clientSize();
    return QStringLiteral("%1×%2").arg(size.width()).arg(size.height());
}

StripFitter::Fit StripFitter::question(const QString& text)
{
    return fit(control::questionStrip, text);
}
StripFitter::Fit StripFitter::answer(const QString& text)
{
    return fit(control::answerStrip, text);
}

QImage StripFitter::stripImage(control::Name strip) const
{
    return controls_.window()->label(strip)->grab().toImage();
}

StripFitter::Fit StripFitter::fit(control::Name strip, const QString& text)
{
    controls_.label(strip).setCaption(text);
    const auto* label = qobject_cast<const FittingLabel*>(controls_.window()->label(strip));
    Fit result;
    result.fullPixels = label->font().pixelSize();
    result.pixels = label->fittedPixelSize();
    result.cut = label->fittedElided();
    // With a strip font of 40 pixels, a text fitted at 32 is shrunk and one fitted at 40 is not.
    result.shrunk = result.pixels < result.fullPixels;
    return result;
}
