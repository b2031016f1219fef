#include "board/controls.h"

#include "board/board_canvas.h"
#include "board/board_window.h"
#include "board/layout.h"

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

void failOnMissingElement(int index) { qFatal("control array element %d does not exist", index); }

BoardControls::BoardControls()
    : window_(std::make_unique<BoardWindow>()), timer_(new QTimer(window_.get()))
{
    timer_->setObjectName(QString::fromUtf8(layout::kTimerName));
    timer_->setInterval(layout::kTimerIntervalMs);
    // The default coarse timer may fire tens of milliseconds early or late; the countdown
    // is heard, so it keeps to the millisecond.
    timer_->setTimerType(Qt::PreciseTimer);
}

BoardControls::~BoardControls() = default;

namespace {

template <typename Sender, typename Signal>
void deliver(Sender* sender, Signal signal, QObject* context, std::function<void()> handler)
{
    QObject::connect(sender, signal, context, [handler = std::move(handler)] { handler(); });
}

void checkName(const char* name, const char* expected, const char* kind)
{
    if (qstrcmp(name, expected) != 0)
        qFatal("the board has no %s named %s", kind, name);
}

} // namespace

CommandButton BoardControls::button(const char* name, std::function<void()> onClick)
{
    QPushButton* widget = window_->button(name);
    deliver(widget, &QPushButton::clicked, window_.get(), std::move(onClick));
    return CommandButton(widget);
}

Label BoardControls::label(const char* name) const
{
    return Label(window_->label(name), window_->canvas());
}

Timer BoardControls::timer(const char* name, std::function<void()> onTick)
{
    checkName(name, layout::kTimerName, "timer");
    deliver(timer_, &QTimer::timeout, window_.get(), std::move(onTick));
    return Timer(timer_);
}

MenuCommand BoardControls::menuCommand(const char* name, std::function<void()> onClick)
{
    checkName(name, layout::kExitName, "menu command");
    deliver(window_->exitAction(), &QAction::triggered, window_.get(), std::move(onClick));
    return MenuCommand();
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
