#pragma once

#include "test_support.h"

#include "session/game_session.h"
#include "session/switchable_sound.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <memory>

// A started board with a numbered bank, driven through its handlers.
class GameDriver {
  public:
    explicit GameDriver(int questions);
    // The same, kept by a game session that writes its journal to `journals`.
    GameDriver(int questions, const QString& journals);

    Form1& form() { return *form_; }
    GameSession& session() { return *session_; }
    SwitchableSound& sound() { return switchable_; }
    QStringList played() const { return sound_.played; }

    QString text(control::Name label) { return boardChild<QLabel>(*form_, label)->text(); }
    QPushButton* button(control::Name name) { return boardChild<QPushButton>(*form_, name); }
    bool shown(control::Name name);
    bool enabled(control::Name name) { return button(name)->isEnabled(); }
    bool timerRunning() { return timer()->isActive(); }
    QTimer* timer()
    {
        return form_->controls().window()->findChild<QTimer*>(control::countdown.spelling());
    }

    // The number button with caption n (1 to 7), as its handler sees a click.
    void open(int number);
    void countDown(); // the ticks of one countdown, six unless the game sets it longer
    // One tick as the running timer gives it, so that whatever follows the board's events
    // hears of it too; none while the timer is stopped.
    void tick();
    void reveal() { form_->Vyvod_Click(); }
    // '1' credits team 1, '2' team 2, 'x' records a wrong answer.
    void judge(char verdict);
    // One whole question: open, count down, reveal, judge.
    void play(int number, char verdict);
    void nextRound() { form_->Command9_Click(); }
    void totals() { form_->Command10_Click(); }

    static control::Name numberButton(int number);

    // The name of the question file the session's journal gives.
    static QString questionFile() { return QStringLiteral("/quiz/tur"); }

  private:
    RecordingSound sound_;
    SwitchableSound switchable_{sound_};
    std::unique_ptr<Form1> form_;
    std::unique_ptr<GameSession> session_;
};
