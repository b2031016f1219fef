/*
 * Measures and draws texts for the board's two strips through a pair of drawings, both built for
 * one client size. The verdict and the image for a strip come from the same drawing.
 */
#include "check/strip_fit.h"

#include "board/board_window.h"
#include "board/layout.h"

namespace {

QSize clientOf(QSize window)
{
    return window.isValid() ? BoardWindow::clientSizeIn(window) : layout::kClientSize;
}

} // namespace

// client_ must stay declared ahead of the two drawings: members are built in declaration order,
// and both read it.
StripFitter::StripFitter(QSize window)
    : window_(window), client_(clientOf(window)), question_(control::questionStrip, client_),
      answer_(control::answerStrip, client_)
{
}

QString StripFitter::sizeName() const
{
    const QSize size = window_.isValid() ? window_ : client_;
    return QStringLiteral("%1×%2").arg(size.width()).arg(size.height());
}

StripFitter::Fit StripFitter::question(const QString& text) const { return fit(question_, text); }
StripFitter::Fit StripFitter::answer(const QString& text) const { return fit(answer_, text); }

QImage StripFitter::questionImage(const QString& text, qreal devicePixelRatio) const
{
    return question_.draw(text, devicePixelRatio);
}
QImage StripFitter::answerImage(const QString& text, qreal devicePixelRatio) const
{
    return answer_.draw(text, devicePixelRatio);
}

StripFitter::Fit StripFitter::fit(const StripDrawing& strip, const QString& text)
{
    const text_fit::Fit fitted = strip.fit(text);
    Fit result;
    result.fullPixels = strip.font.pixelSize();
    result.pixels = fitted.pixels;
    result.cut = fitted.elided;
    // With a full size of 40 and a fitted size of 28 this is true; cut is told separately.
    result.shrunk = result.pixels < result.fullPixels;
    return result;
}
