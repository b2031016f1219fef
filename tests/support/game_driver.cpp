/*
 * Plays the board by calling its handlers directly, without mouse clicks or waiting for real time.
 * Both constructors load the bank before making the form and show it last; the one with a journal
 * sets up the session and its undo keys in between. play() gives the order of one question.
 */
#include "game_driver.h"

#include "session/undo_keys.h"

#include <QCoreApplication>
#include <QTimerEvent>

GameDriver::GameDriver(int questions)
{
    loadNumberedBank(questions);
    form_ = std::make_unique<Form1>(switchable_);
    form_->Show();
}

GameDriver::GameDriver(int questions, const QString& journals)
{
    loadNumberedBank(questions);
    form_ = std::make_unique<Form1>(switchable_);
    const journal::QuestionFile file{questionFile(), QByteArray(64, 'a')};
    session_ = std::make_unique<GameSession>(
        *form_, switchable_, JournalFolder(journals), file,
        [](const QString& message) { qWarning("%s", qPrintable(message)); });
    installUndoKeys(form_->controls().window(), *session_);
    form_->Show();
}

bool GameDriver::shown(control::Name name)
{
    // Asks about the button relative to its window, so the answer does not depend on the window
    // itself being shown.
    return button(name)->isVisibleTo(form_->controls().window());
}

// The number must be 1 to 7: button 1 is at index 0.
control::Name GameDriver::numberButton(int number) { return control::kNumbers[number - 1]; }

void GameDriver::open(int number)
{
    switch (number) {
    case 1: form_->Command1_Click(0); break;
    case 2: form_->Command2_Click(); break;
    case 3: form_->Command3_Click(); break;
    case 4: form_->Command4_Click(); break;
    case 5: form_->Command5_Click(); break;
    case 6: form_->Command6_Click(0); break;
    // Caption 7 belongs to Command11; Command7 is the verdict for team 1, used in judge().
    case 7: form_->Command11_Click(); break;
    default: qFatal("no number button %d", number);
    }
}

void GameDriver::countDown()
{
    // The board's own six ticks, and more while a longer countdown the host set runs on.
    for (int tick = 0; tick < 6 || timerRunning(); ++tick)
        form_->Timer1_Timer();
}

void GameDriver::tick()
{
    if (!timerRunning())
        return;
    // Carries the timer's own id, so that QTimer takes it as its own timeout; a stopped timer has
    // no such id, hence the return above. sendEvent() delivers it before returning.
    QTimerEvent event(timer()->timerId());
    QCoreApplication::sendEvent(timer(), &event);
}

void GameDriver::judge(char verdict)
{
    switch (verdict) {
    case '1': form_->Command7_Click(); break;
    case '2': form_->Command8_Click(); break;
    case 'x': form_->Command12_Click(); break;
    default: qFatal("no verdict '%c'", verdict);
    }
}

void GameDriver::play(int number, char verdict)
{
    open(number);
    countDown();
    reveal();
    judge(verdict);
}
