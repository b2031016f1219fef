/*
 * Shows a short message on top of the board and hides it again after a delay. The label and its
 * single-shot timer are built together and then reused, so a later call only swaps the text,
 * brings the label to the front and restarts the delay.
 */
#include "board/board_notice.h"

#include "board/board_canvas.h"

#include <QLabel>
#include <QTimer>

namespace {
const QColor kPaper(255, 255, 224);
const QColor kInk(64, 0, 64);
} // namespace

void BoardNotice::make()
{
    label_ = new QLabel(canvas_);
    label_->setObjectName(QStringLiteral("Notice"));
    label_->setTextFormat(Qt::PlainText);
    label_->setAlignment(Qt::AlignCenter);
    label_->setFocusPolicy(Qt::NoFocus);
    label_->setFrameShape(QFrame::Box);
    label_->setAutoFillBackground(true);
    QPalette palette = label_->palette();
    palette.setColor(QPalette::Window, kPaper);
    palette.setColor(QPalette::WindowText, kInk);
    label_->setPalette(palette);
    QFont font(QStringLiteral("Arial"));
    font.setBold(true);
    label_->setFont(font);
    canvas_->place(label_, kPlace, kFontPixels, false);

    hide_ = new QTimer(label_);
    hide_->setSingleShot(true);
    QObject::connect(hide_, &QTimer::timeout, label_, &QLabel::hide);
}

void BoardNotice::show(const QString& text, int shownMs)
{
    if (!label_)
        make();
    label_->setText(text);
    label_->raise();
    label_->show();
    // Starting a running timer restarts it, so a second notice gets its full time and is not
    // hidden by the first one's timeout.
    hide_->start(shownMs);
}
