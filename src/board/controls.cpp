/*
 * Wraps the board's widgets in small handles that act directly on them, and turns clicks, ticks
 * and the exit command into calls of the game's handlers. An event takes one path: deliver
 * connects the sender to a closure that runs the handler, completes texts pending on the strips,
 * then tells the observers through handled. A label's raw caption lives in a property of the
 * widget, so separate handles on one label read the same caption. The handles hold bare pointers
 * and must not be used after the window is gone.
 */
#include "board/controls.h"

#include "board/board_canvas.h"
#include "board/board_window.h"
#include "board/control_pictures.h"
#include "board/fitting_label.h"
#include "board/layout.h"
#include "questions/stored_text.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVariant>

QString CommandButton::caption() const { return widget_->text(); }
void CommandButton::setCaption(const QString& caption) { widget_->setText(caption); }
void CommandButton::setVisible(bool visible) { widget_->setVisible(visible); }
void CommandButton::setEnabled(bool enabled) { widget_->setEnabled(enabled); }

namespace {

// The caption as the game set it, kept on the widget beside the text the widget shows.
constexpr char kCaptionProperty[] = "caption";
// A text of this many bytes decodes well within a frame.
constexpr qsizetype kDecodedAtOnce = qsizetype(1) << 20;

// Keeps the caption as the game set it; returns the text the label shows for it.
QString keepCaption(QLabel* label, const QString& caption)
{
    label->setProperty(kCaptionProperty, caption);
    return control_pictures::shown(caption);
}

// A text still to come on a strip is put in place.
void finishText(QLabel* label)
{
    if (auto* strip = qobject_cast<FittingLabel*>(label))
        strip->finishText();
}

} // namespace

QString Label::caption() const
{
    // A two-step text stores its raw caption only when its second step runs, so it is finished
    // first; otherwise the previous caption would be read.
    finishText(widget_);
    const QVariant raw = widget_->property(kCaptionProperty);
    // Until a caption is set through Label the property is invalid, and the text the widget was
    // built with is returned.
    return raw.isValid() ? raw.toString() : widget_->text();
}

void Label::setCaption(const QString& text)
{
    const QString shown = keepCaption(widget_, text);
    if (auto* strip = qobject_cast<FittingLabel*>(widget_))
        strip->setWholeText(shown);
    else
        widget_->setText(shown);
    canvas_->captionChanged(widget_);
}

void Label::setCaption(const StoredText& text)
{
    auto* strip = qobject_cast<FittingLabel*>(widget_);
    // Only a strip can take a text in two steps. The limit is 1,048,576 bytes: a text of exactly
    // that size is set at once, one byte more goes in two steps.
    if (!strip || text.bytesToDecode() <= kDecodedAtOnce) {
        setCaption(text.text());
        return;
    }
    // The closure may run after this Label is gone, so it copies the widget pointer and the text
    // instead of capturing this.
    QLabel* widget = widget_;
    strip->setTextInTwoSteps(control_pictures::shown(text.head(FittingLabel::kHeadCharacters)),
                             [widget, text] { return keepCaption(widget, text.text()); });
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
    timer_->setObjectName(QString::fromUtf8(control::countdown.spelling()));
    timer_->setInterval(layout::kTimerIntervalMs);
    // The default coarse timer may fire tens of milliseconds early or late; the countdown
    // is heard, so it keeps to the millisecond.
    timer_->setTimerType(Qt::PreciseTimer);
}

BoardControls::~BoardControls() = default;

namespace {

void checkName(control::Name name, control::Name expected, const char* kind)
{
    if (name != expected)
        qFatal("the board has no %s named %s", kind, name.spelling());
}

} // namespace

CommandButton BoardControls::button(control::Name name, std::function<void()> onClick)
{
    QPushButton* widget = window_->button(name);
    deliver(widget, name, std::move(onClick));
    return CommandButton(widget);
}

Label BoardControls::label(control::Name name) const
{
    return Label(window_->label(name), window_->canvas());
}

Timer BoardControls::timer(control::Name name, std::function<void()> onTick)
{
    checkName(name, control::countdown, "timer");
    deliver(timer_, name, std::move(onTick));
    return Timer(timer_);
}

MenuCommand BoardControls::menuCommand(control::Name name, std::function<void()> onClick)
{
    checkName(name, control::exitCommand, "menu command");
    deliver(window_->exitAction(), name, std::move(onClick));
    return MenuCommand();
}

// The handler runs first; only then do the observers hear of the event.
void BoardControls::deliver(QObject* sender, control::Name name, std::function<void()> handler)
{
    // The window is the connection's context, so the connection ends with it. Texts are finished
    // before handled so that observers find whole captions. Each call of deliver adds a
    // connection: asking twice for one control makes both handlers run.
    const auto run = [this, name, handler = std::move(handler)] {
        handler();
        window_->finishTexts();
        handled(name);
    };
    if (auto* button = qobject_cast<QPushButton*>(sender))
        QObject::connect(button, &QPushButton::clicked, window_.get(), run);
    else if (auto* timer = qobject_cast<QTimer*>(sender))
        QObject::connect(timer, &QTimer::timeout, window_.get(), run);
    else if (auto* action = qobject_cast<QAction*>(sender))
        QObject::connect(action, &QAction::triggered, window_.get(), run);
    else
        qFatal("the board cannot deliver events of %s", name.spelling());
}

void BoardControls::handled(control::Name name)
{
    // A count rather than a flag lets Silence objects nest: with two alive it is 2, and observers
    // hear again only when both are gone.
    if (silences_ > 0)
        return;
    for (const auto& observer : observers_)
        observer(name);
}

void BoardControls::onHandled(std::function<void(control::Name control)> observer)
{
    observers_.push_back(std::move(observer));
}

// isHidden tells the button's own state, while isVisible would also be false with the window
// unshown; so click works before the window is shown.
bool BoardControls::isShown(control::Name name) const { return !window_->button(name)->isHidden(); }
bool BoardControls::isEnabled(control::Name name) const
{
    return window_->button(name)->isEnabled();
}

QString BoardControls::caption(control::Name name) const
{
    if (QPushButton* button = window_->findButton(name))
        return button->text();
    return label(name).caption();
}

bool BoardControls::timerRunning() const { return timer_->isActive(); }

bool BoardControls::click(control::Name name)
{
    if (!isShown(name) || !isEnabled(name))
        return false;
    // The click is delivered synchronously, so handler and observers have run by the time true is
    // returned.
    window_->button(name)->click();
    return true;
}

void BoardControls::triggerExit() { window_->exitAction()->trigger(); }

void BoardControls::reset()
{
    timer_->stop();
    for (const layout::Place& place : layout::places()) {
        const QString caption = QString::fromUtf8(place.caption);
        QWidget* control;
        if (place.kind == layout::Kind::Button) {
            QPushButton* pushButton = window_->button(place.name);
            pushButton->setText(caption);
            control = pushButton;
        } else {
            // Set through Label so that the raw caption in the property is replaced too, not just
            // the shown text.
            label(place.name).setCaption(caption);
            control = window_->label(place.name);
        }
        control->setEnabled(place.enabled);
        control->setVisible(place.shown);
    }
}

void BoardControls::showWindow()
{
    prepareWindow();
    window_->show();
}

void BoardControls::prepareWindow()
{
    window_->placeAsDesigned();
    window_->button(control::number1)->setFocus();
}

void BoardControls::endProgram()
{
    timer_->stop();
    window_->hide();
    // This only asks the event loop to leave and then returns, so the calling handler still runs
    // to its end.
    QCoreApplication::exit(0);
}
