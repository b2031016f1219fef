#include "board/board_window.h"

#include "board/board_canvas.h"
#include "board/figure_label.h"
#include "board/fitting_button.h"
#include "board/fitting_label.h"
#include "board/key_shortcuts.h"
#include "board/layout.h"
#include "hostkeys/host_keys.h"

#include <QAction>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>

#include <algorithm>
#include <vector>

namespace {

void applyLook(QWidget* control, const layout::Look& look)
{
    control->setFont(layout::fontOf(look));
    control->setPalette(layout::paletteOf(look, control->palette()));
    if (look.background == layout::Background::ButtonFace)
        control->setAutoFillBackground(true);
    else if (look.background == layout::Background::Transparent)
        control->setAutoFillBackground(false);
    if (auto* label = qobject_cast<QLabel*>(control))
        label->setAlignment(look.alignment);
}

// The exit command stands alone on the menu bar, with no menu under it.
QAction* addExitCommand(QMenuBar* bar)
{
    bar->setNativeMenuBar(false);
    QAction* exit = bar->addAction(QString::fromUtf8(layout::kExitCaption));
    exit->setObjectName(QString::fromUtf8(control::exitCommand.spelling()));
    return exit;
}

QLabel* makeLabel(const layout::Place& place, QWidget* parent)
{
    // The question and answer strips fit long texts; the rest are plain labels.
    const bool strip = place.name == control::questionStrip || place.name == control::answerStrip;
    // The countdown figure stays readable over a question's picture.
    const bool figure = place.name == control::countdownFigure;
    QLabel* label = strip    ? new FittingLabel(parent)
                    : figure ? new FigureLabel(parent)
                             : new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setFocusPolicy(Qt::NoFocus);
    label->setText(QString::fromUtf8(place.caption));
    return label;
}

QPushButton* makeButton(const layout::Place& place, QWidget* parent)
{
    // The judge buttons of the teams may carry the teams' names, fitted to the button.
    const bool team = place.name == control::judgeTeam1 || place.name == control::judgeTeam2;
    QPushButton* button = team ? new FittingButton(QString::fromUtf8(place.caption), parent)
                               : new QPushButton(QString::fromUtf8(place.caption), parent);
    button->setAutoDefault(false);
    button->setDefault(false);
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

// The game names its controls as the layout does; a name the layout lacks is a fault in the
// program, found the moment the board is built.
template <typename Control>
Control* controlNamed(const std::map<std::string, Control*>& controls, control::Name name,
                      const char* kind)
{
    const auto found = controls.find(name.spelling());
    if (found == controls.end())
        qFatal("the board has no %s named %s", kind, name.spelling());
    return found->second;
}

} // namespace

BoardWindow::BoardWindow(QWidget* parent) : QMainWindow(parent), canvas_(new BoardCanvas(this))
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QString::fromUtf8(layout::kCaption));
    setCentralWidget(canvas_);

    // The menu bar is kept inside the window so that the board's client area is where the
    // layout puts it.
    exit_ = addExitCommand(menuBar());

    buildControls();
    stackAndOrder();

    bindKeys(this, hostkeys::keysThat(hostkeys::Does::FullScreen), [this] { toggleFullScreen(); });
    bindKeys(this, hostkeys::keysThat(hostkeys::Does::LeaveFullScreen), [this] {
        if (isFullScreen())
            toggleFullScreen();
    });
}

void BoardWindow::buildControls()
{
    for (const layout::Place& place : layout::places()) {
        QWidget* control;
        if (place.kind == layout::Kind::Button) {
            QPushButton* button = makeButton(place, canvas_);
            buttons_[place.name.spelling()] = button;
            control = button;
        } else {
            QLabel* label = makeLabel(place, canvas_);
            labels_[place.name.spelling()] = label;
            control = label;
        }
        control->setObjectName(QString::fromUtf8(place.name.spelling()));
        const layout::Look& look = *place.look;
        applyLook(control, look);
        control->setEnabled(place.enabled);
        // Placed before it is shown: a control shown without a size measures its text first.
        canvas_->place(control, place.rect, look.pixels, place.autoSize);
        // Of the street's labels, only the countdown figure is ever drawn over a picture.
        if (place.kind == layout::Kind::Label && !(place.name == control::countdownFigure) &&
            place.rect.intersects(layout::kQuestionPictureArea))
            canvas_->keepOffPicture(control);
        control->setVisible(place.shown);
    }
}

void BoardWindow::stackAndOrder()
{
    for (control::Name name : layout::labelStacking())
        label(name)->raise();
    std::vector<const layout::Place*> buttons;
    for (const layout::Place& place : layout::places())
        if (place.kind == layout::Kind::Button)
            buttons.push_back(&place);
    for (const layout::Place* place : buttons)
        button(place->name)->raise();

    // Keyboard focus walks the buttons in rising tab index.
    std::stable_sort(
        buttons.begin(), buttons.end(),
        [](const layout::Place* a, const layout::Place* b) { return a->tabIndex < b->tabIndex; });
    for (std::size_t n = 1; n < buttons.size(); ++n)
        setTabOrder(button(buttons[n - 1]->name), button(buttons[n]->name));
}

QPushButton* BoardWindow::button(control::Name name) const
{
    return controlNamed(buttons_, name, "button");
}

QPushButton* BoardWindow::findButton(control::Name name) const
{
    const auto found = buttons_.find(name.spelling());
    return found == buttons_.end() ? nullptr : found->second;
}

QLabel* BoardWindow::label(control::Name name) const
{
    return controlNamed(labels_, name, "label");
}

void BoardWindow::placeAsDesigned(QPoint screenOrigin)
{
    const int menuHeight = menuBar()->heightForWidth(layout::kClientSize.width());
    const QSize client = layout::kClientSize;
    const QPoint origin = screenOrigin + layout::kClientOrigin;
    setGeometry(origin.x(), origin.y() - menuHeight, client.width(), client.height() + menuHeight);
}

QSize BoardWindow::clientSizeIn(QSize window)
{
    // The board's own menu bar, measured and let go: it is never shown.
    QMenuBar bar;
    addExitCommand(&bar);
    bar.ensurePolished();
    return QSize(window.width(), window.height() - bar.heightForWidth(window.width()));
}

void BoardWindow::finishTexts()
{
    for (FittingLabel* strip : findChildren<FittingLabel*>())
        strip->finishText();
}

void BoardWindow::expectFullScreenOn(const QScreen* screen)
{
    if (!screen)
        return canvas_->expectSize(QSize(), 1);
    const QSize size = screen->geometry().size();
    canvas_->expectSize(
        QSize(size.width(), size.height() - menuBar()->heightForWidth(size.width())),
        screen->devicePixelRatio());
}

void BoardWindow::toggleFullScreen()
{
    if (isFullScreen())
        showNormal();
    else
        showFullScreen();
}
