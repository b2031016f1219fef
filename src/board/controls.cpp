#include "controls.h"

#include "board_canvas.h"
#include "board_window.h"
#include "layout.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

QString CommandButton::caption() const { return widget_->text(); }
void CommandButton::setVisible(bool visible) { widget_->setVisible(visible); }
void CommandButton::setEnabled(bool enabled) { widget_->setEnabled(enabled); }

QString Label::caption() const { return widget_->text(); }

void Label::setCaption(const QString& text)
{
    widget_->setText(text);
    canvas_->captionChanged(widget_);
}

void Timer::setEnabled(bool enabled)
{
    if (enabled)
        timer_->start();
    else
        timer_->stop();
}

bool Timer::enabled() const { return timer_->isActive(); }

void failOnMissingElement(int index) { qFatal("control array element %d does not exist", index); }

BoardControls::BoardControls()
    : window_(std::make_unique<BoardWindow>()), timer_(new QTimer(window_.get()))
{
    timer_->setObjectName(QStringLiteral("Timer1"));
    timer_->setInterval(layout::kTimerIntervalMs);
    // The default coarse timer may fire tens of milliseconds early or late; the countdown
    // is heard, so it keeps to the millisecond.
    timer_->setTimerType(Qt::PreciseTimer);
}

BoardControls::~BoardControls() = default;

CommandButton BoardControls::button(const char* name) const
{
    return CommandButton(window_->button(name));
}

Label BoardControls::label(const char* name) const
{
    return Label(window_->label(name), window_->canvas());
}

Timer BoardControls::timer() const { return Timer(timer_); }

void BoardControls::onClick(const char* name, std::function<void()> handler)
{
    QObject::connect(window_->button(name), &QPushButton::clicked, window_.get(),
                     [handler = std::move(handler)] { handler(); });
}

void BoardControls::onExit(std::function<void()> handler)
{
    QObject::connect(window_->exitAction(), &QAction::triggered, window_.get(),
                     [handler = std::move(handler)] { handler(); });
}

void BoardControls::onTick(std::function<void()> handler)
{
    QObject::connect(timer_, &QTimer::timeout, window_.get(),
                     [handler = std::move(handler)] { handler(); });
}

void BoardControls::showWindow()
{
    window_->placeAsDesigned();
    window_->button("Command1")->setFocus();
    window_->show();
}

void BoardControls::endProgram()
{
    timer_->stop();
    window_->hide();
    QCoreApplication::exit(0);
}
