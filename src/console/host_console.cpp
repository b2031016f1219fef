/*
 * Builds the host's window and keeps it in step with the board. The constructor makes every widget
 * once; after that, refresh takes one snapshot of the board and writes it into the labels, text
 * boxes, pictures and buttons. A press on a mirrored button goes to the board as a click on its
 * control, and the board's handled event brings the console back to refresh. Undo, redo, the
 * countdown moves and the team names go through the actions handed in, and are followed by a
 * refresh of their own.
 */
#include "console/host_console.h"

#include "board/form1.h"
#include "board/layout.h"
#include "console/console_look.h"
#include "console/console_pictures.h"
#include "console/console_state.h"
#include "questions/game_settings.h"

#include <QDockWidget>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kTitle = QStringLiteral("ТРИВИАДА — пульт ведущего");

// A label's text, and the same for a screen reader.
void display(QLabel* label, const QString& text)
{
    label->setText(text);
    label->setAccessibleName(text);
}

// Only a text that changed is set again, so that the host's place in a long text survives
// the countdown's ticks.
void display(QPlainTextEdit* box, const QString& text)
{
    if (box->toPlainText() != text)
        box->setPlainText(text);
}

} // namespace

// Builds the window from top to bottom, then listens to the board. The widget pointers have no
// value until their row is built, so the subscription comes last, when refresh can use them all.
// The child widgets belong to the window through Qt's parent links and are deleted with it.
HostConsole::HostConsole(Form1& board, HostActions actions, QWidget* parent)
    : QMainWindow(parent), board_(board), actions_(std::move(actions))
{
    setObjectName(QStringLiteral("HostConsole"));
    setWindowTitle(kTitle);
    setAccessibleName(kTitle);
    // Closing the console leaves the game running; closing the board ends the program as
    // it always has.
    setAttribute(Qt::WA_QuitOnClose, false);

    auto* content = new QWidget(this);
    setCentralWidget(content);
    auto* column = new QVBoxLayout(content);
    column->addWidget(buildStatus());
    column->addWidget(questionHeading_ = addLabel("questionHeading"));
    // The stretch factors share out the spare height between question and answer 3 to 2: of 500
    // spare pixels, about 300 go to the question and 200 to the answer. The other rows have no
    // stretch of their own.
    column->addWidget(question_ = addText("question", QStringLiteral("Вопрос")), 3);
    column->addWidget(answerHeading_ = addLabel("answerHeading"));
    column->addWidget(answer_ = addText("answer", QStringLiteral("Ответ")), 2);
    column->addWidget(pictures_ = new ConsolePictures(board_.pictures(), this));
    column->addWidget(remaining_ = addLabel("remaining"));
    column->addWidget(nextStep_ = addLabel("nextStep"));
    column->addWidget(journal_ = addLabel("journal"));
    // Hidden from the start; refresh shows it once journalFault returns a text.
    journal_->hide();
    column->addWidget(buildButtons());
    applyConsoleLook(*this);

    // The callback is held by the board and may be called after the console is gone. The QPointer
    // turns null when the window is destroyed, so a late call does nothing; a plain captured this
    // would dangle.
    board_.controls().onHandled([console = QPointer<HostConsole>(this)](control::Name) {
        if (console)
            console->refresh();
    });
}

// Wraps the section in a dock that can't be closed, moved or floated. The dock's name is made from
// the section's, so the section needs its object name before it is handed in: "phones" would give
// "phonesDock". The dock becomes the section's parent and deletes it with itself.
void HostConsole::addSection(QWidget* section)
{
    auto* dock = new QDockWidget(this);
    dock->setObjectName(section->objectName() + QStringLiteral("Dock"));
    dock->setFeatures(QDockWidget::NoDockWidgetFeatures);
    dock->setTitleBarWidget(new QWidget(dock)); // the section names itself
    dock->setWidget(section);
    addDockWidget(Qt::RightDockWidgetArea, dock);
}

QLabel* HostConsole::addLabel(const char* name)
{
    auto* label = new QLabel(this);
    label->setObjectName(QString::fromUtf8(name));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

// A long text wraps in full, inside words too when a word is wider than the box, and
// scrolls when it is taller.
QPlainTextEdit* HostConsole::addText(const char* name, const QString& accessibleName)
{
    auto* box = new QPlainTextEdit(this);
    box->setObjectName(QString::fromUtf8(name));
    box->setAccessibleName(accessibleName);
    box->setReadOnly(true);
    // Takes no focus, by Tab or by click, so reading a text doesn't draw the keyboard away from
    // the buttons.
    box->setFocusPolicy(Qt::NoFocus);
    box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    box->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    return box;
}

QPushButton* HostConsole::addButton(const QString& caption, const QString& accessibleName,
                                    const char* name)
{
    auto* button = new QPushButton(caption, this);
    button->setObjectName(QString::fromUtf8(name));
    button->setAccessibleName(accessibleName);
    button->setAutoDefault(false);
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

// Makes a button that stands for one control of the board. The click is passed on to the board and
// changes nothing here; the result comes back through the handled event. The pair is kept in
// mirrored_, whose order matters: focusNextStep picks the first enabled entry, so the order of the
// calls to this method is the order in which buttons are offered the focus.
void HostConsole::addMirroredButton(control::Name control, const QString& accessibleName)
{
    QPushButton* button =
        addButton(board_.controls().caption(control), accessibleName, control.spelling());
    connect(button, &QPushButton::clicked, this,
            [this, control] { board_.controls().click(control); });
    mirrored_.emplace_back(button, control);
}

QWidget* HostConsole::buildStatus()
{
    auto* status = new QWidget(this);
    auto* grid = new QGridLayout(status);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(round_ = addLabel("round"), 0, 0);
    grid->addWidget(judged_ = addLabel("judged"), 0, 1);
    grid->addWidget(countdown_ = addLabel("countdown"), 0, 2);
    grid->addWidget(team1_ = addLabel("team1"), 1, 0);
    grid->addWidget(team2_ = addLabel("team2"), 1, 1);
    grid->addWidget(wrong_ = addLabel("wrong"), 1, 2);
    return status;
}

// Two fields for the teams' names, each given to the game when the host leaves it.
QLayout* HostConsole::buildNames()
{
    auto* row = new QHBoxLayout;
    for (int team : {1, 2}) {
        auto* field = new QLineEdit(this);
        const QString name = QStringLiteral("Команда %1").arg(team);
        field->setObjectName(QStringLiteral("team %1 name").arg(team));
        field->setAccessibleName(name);
        field->setPlaceholderText(name);
        field->setMaxLength(game_settings::kMaxNameLength);
        // Qt sends editingFinished on Enter as well as when the field loses focus. Whether teams
        // can be named is asked again here, because the game may have moved on since the field was
        // opened; a late name is then dropped, and the refresh puts the board's caption back once
        // the field is without focus.
        connect(field, &QLineEdit::editingFinished, this, [this, team, field] {
            if (actions_.nameTeam && board_.canNameTeams())
                actions_.nameTeam(team, field->text());
            refresh();
        });
        // Teams count from 1 and the array from 0: team 2 is kept at index 1.
        names_[team - 1] = field;
        row->addWidget(field);
    }
    return row;
}

void HostConsole::refreshNames()
{
    const bool open = actions_.nameTeam && board_.canNameTeams();
    for (int team : {1, 2}) {
        QLineEdit* field = names_[team - 1];
        field->setEnabled(open);
        const QString shown =
            board_.controls().caption(team == 1 ? control::judgeTeam1 : control::judgeTeam2);
        // A field the host is still in keeps what has been typed; a refresh, such as one on a
        // countdown tick, would otherwise wipe out half a name.
        if (!field->hasFocus())
            field->setText(shown);
    }
}

// Builds four rows: team names, numbers, judging with the countdown moves, and the game's own
// commands. Numbers are mirrored first, then the answer, the judgments, the next round and the
// totals, which sets their priority for the focus. The countdown, undo, redo and exit buttons are
// kept out of mirrored_, so they are never given the focus by focusNextStep.
QWidget* HostConsole::buildButtons()
{
    auto* buttons = new QWidget(this);
    auto* rows = new QVBoxLayout(buttons);
    rows->setContentsMargins(0, 0, 0, 0);

    rows->addLayout(buildNames());
    auto* numbers = new QHBoxLayout;
    for (std::size_t n = 0; n < std::size(control::kNumbers); ++n) {
        addMirroredButton(control::kNumbers[n], QStringLiteral("Номер %1").arg(n + 1));
        mirrored_.back().first->setProperty("number", true);
        // addMirroredButton returns nothing; the button it has just made is the last entry of
        // mirrored_.
        numbers->addWidget(mirrored_.back().first);
    }
    rows->addLayout(numbers);

    auto* judging = new QHBoxLayout;
    for (control::Name control :
         {control::showAnswer, control::judgeTeam1, control::judgeTeam2, control::judgeWrong}) {
        addMirroredButton(control, board_.controls().caption(control));
        judging->addWidget(mirrored_.back().first);
    }
    rows->addLayout(judging);

    auto* game = new QHBoxLayout;
    for (control::Name control : {control::nextRound, control::totals}) {
        addMirroredButton(control, board_.controls().caption(control));
        game->addWidget(mirrored_.back().first);
    }
    const QString pauseCaption = QString::fromUtf8(kPauseCaption);
    const QString moreTimeCaption = QString::fromUtf8(kMoreTimeCaption);
    // Starts with the pause caption; refreshButtons changes it while a countdown stands.
    pause_ = addButton(pauseCaption, pauseCaption, "pause");
    moreTime_ = addButton(moreTimeCaption, moreTimeCaption, "more time");
    connect(pause_, &QPushButton::clicked, this, [this] { run(actions_.pauseCountdown); });
    connect(moreTime_, &QPushButton::clicked, this, [this] { run(actions_.addCountdownTime); });
    for (QPushButton* button : {pause_, moreTime_})
        judging->addWidget(button);
    const QString undoCaption = QString::fromUtf8(kUndoCaption);
    const QString redoCaption = QString::fromUtf8(kRedoCaption);
    undo_ = addButton(undoCaption, undoCaption, "undo");
    redo_ = addButton(redoCaption, redoCaption, "redo");
    const QString exitCaption = QString::fromUtf8(layout::kExitCaption);
    QPushButton* exit = addButton(exitCaption, exitCaption, control::exitCommand.spelling());
    // Never reached with Tab, and never left with the focus when the others are locked: a
    // stray Space must not end the game.
    exit->setFocusPolicy(Qt::NoFocus);
    // An undo need not pass through the board's handlers, so no handled event can be counted on
    // and the console reads the board again itself.
    connect(undo_, &QPushButton::clicked, this, [this] {
        if (actions_.undo)
            actions_.undo();
        refresh();
    });
    connect(redo_, &QPushButton::clicked, this, [this] {
        if (actions_.redo)
            actions_.redo();
        refresh();
    });
    // Exit goes through triggerExit and not through a mirrored click. Since refreshButtons leaves
    // it alone, it stays enabled in every state of the game.
    connect(exit, &QPushButton::clicked, this, [this] { board_.controls().triggerExit(); });
    for (QPushButton* button : {undo_, redo_, exit})
        game->addWidget(button);
    rows->addLayout(game);
    return buttons;
}

// The keyboard focus follows the game: when it is not on a button of the board that can be
// pressed, it goes to the first one that can (the gong brings it to ОТВЕТ, the answer to
// 1 КОМАНДА, the judgment to the next number).
void HostConsole::focusNextStep()
{
    // A mirrored button that has the focus and is still enabled keeps it, so a refresh in
    // mid-question doesn't pull the host off the button just chosen. If no mirrored button is
    // enabled, the focus is left where it is.
    for (const auto& [button, control] : mirrored_)
        if (button == focusWidget() && button->isEnabled())
            return;
    for (const auto& [button, control] : mirrored_)
        if (button->isEnabled()) {
            button->setFocus(Qt::OtherFocusReason);
            return;
        }
}

void HostConsole::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // By the time of its show event the widget counts as visible, so the check at the top of
    // refresh lets this call through.
    refresh();
}

// A hidden console is read afresh when it is shown.
void HostConsole::refresh()
{
    if (!isVisible())
        return;
    // Read once for the whole pass, so that the headings, texts and scores all describe the same
    // moment.
    const ConsoleState state = readConsoleState(board_);
    display(round_, QStringLiteral("ТУР ") + state.round);
    display(judged_, QStringLiteral("Оценено %1 из %2").arg(state.judged).arg(state.kol));
    display(countdown_, QStringLiteral("Отсчёт: ") +
                            (state.countdown.isEmpty() ? QStringLiteral("—") : state.countdown));
    display(team1_, state.team1Name + QStringLiteral(": ") + state.team1);
    display(team2_, state.team2Name + QStringLiteral(": ") + state.team2);
    display(wrong_, QStringLiteral("НЕВЕРНО: ") + state.wrong);
    display(questionHeading_, questionHeading(state));
    display(question_, state.question);
    display(answerHeading_, answerHeading(state));
    display(answer_, state.answer);
    pictures_->refresh();
    display(remaining_, remaining(state.remainingNumbers));
    display(nextStep_, state.nextStep);
    const QString fault = actions_.journalFault ? actions_.journalFault() : QString();
    display(journal_, fault.isEmpty() ? QString()
                                      : QStringLiteral("Журнал игры не записывается: ") + fault +
                                            QStringLiteral(". Игра сохранена до этого места."));
    // display has just set the accessible name to the empty text, so a name is put back for the
    // label while there is no fault.
    if (fault.isEmpty())
        journal_->setAccessibleName(QStringLiteral("Журнал игры"));
    journal_->setVisible(!fault.isEmpty());
    refreshButtons();
}

// Calling an empty std::function throws, so an action that was not given is passed over; the
// refresh follows either way.
void HostConsole::run(const std::function<void()>& action)
{
    if (action)
        action();
    refresh();
}

void HostConsole::refreshButtons()
{
    for (const auto& [button, control] : mirrored_)
        button->setEnabled(board_.controls().usable(control));
    // Must follow the loop above, because focusNextStep goes by which buttons are enabled. Run
    // earlier, it would judge by the state before the last event and could choose a button about
    // to be locked.
    focusNextStep();
    // The test is called only when the action is there. With undo given and canUndo missing, the
    // button is enabled; with canUndo given and undo missing, it is disabled.
    const auto available = [](const std::function<void()>& action,
                              const std::function<bool()>& can) {
        return bool(action) && (!can || can());
    };
    const bool countdown = board_.countdownOn();
    pause_->setEnabled(countdown && actions_.pauseCountdown);
    moreTime_->setEnabled(countdown && actions_.addCountdownTime);
    // The caption says what a press will do next, so it follows the countdown's state at each
    // refresh, and the accessible name changes with it to keep a screen reader in step.
    const QString pause =
        QString::fromUtf8(board_.countdownPaused() ? kGoOnCaption : kPauseCaption);
    pause_->setText(pause);
    pause_->setAccessibleName(pause);
    refreshNames();
    undo_->setEnabled(available(actions_.undo, actions_.canUndo));
    redo_->setEnabled(available(actions_.redo, actions_.canRedo));
}
