#include "session/replay.h"

#include "board/form1.h"
#include "session/switchable_sound.h"

namespace {

// The most ticks of a countdown from its click to its gong: the figure can go no higher than
// Form1::kMostFigure, however often the host adds time.
constexpr int kTicks = 1000;

bool runCountdownOut(Form1& board)
{
    BoardControls& controls = board.controls();
    for (int tick = 0; tick < kTicks && controls.timerRunning(); ++tick)
        board.Timer1_Timer();
    return !controls.timerRunning();
}

bool happen(Form1& board, const QByteArray& step)
{
    BoardControls& controls = board.controls();
    if (control::countdown.is(step.constData()))
        return controls.timerRunning() && runCountdownOut(board);
    if (control::countdownPause.is(step.constData()))
        return board.pauseCountdown();
    if (control::countdownMore.is(step.constData()))
        return board.addCountdownTime();
    if (const Timeline::Naming naming = Timeline::naming(step); naming.team != 0)
        return board.nameTeam(naming.team, naming.name);
    // A click cannot come while a countdown runs: every button that could is locked. The
    // timeline holds only the names of controls (Timeline::isStep()).
    const control::Name* button = control::find(step.constData());
    return button && !controls.timerRunning() && controls.click(*button);
}

// The board's events unheard while it is rebuilt: no sound, and no observer told of each
// event; both come back when the guard goes.
class Unheard {
  public:
    Unheard(BoardControls& controls, SwitchableSound& sound) : observers_(controls), sound_(sound)
    {
        sound_.setMuted(true);
    }
    ~Unheard() { sound_.setMuted(false); }
    Unheard(const Unheard&) = delete;
    Unheard& operator=(const Unheard&) = delete;

  private:
    BoardControls::Silence observers_;
    SwitchableSound& sound_;
};

} // namespace

QString replay(Form1& board, SwitchableSound& sound, const Timeline::Steps& steps)
{
    const Unheard unheard(board.controls(), sound);
    board.restart();
    QString fault;
    for (std::size_t n = 0; n < steps.size() && fault.isEmpty(); ++n) {
        if (!happen(board, steps[n]))
            fault = QStringLiteral("событие %1 из %2 (%3) в этом месте игры невозможно")
                        .arg(n + 1)
                        .arg(steps.size())
                        .arg(QString::fromLatin1(steps[n]));
    }
    return fault;
}
