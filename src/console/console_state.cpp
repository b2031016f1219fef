#include "console/console_state.h"

#include "board/control_pictures.h"
#include "board/form1.h"
#include "board/number_text.h"
#include "console/next_step.h"

using number_text::leadingValue;

ConsoleState readConsoleState(Form1& board)
{
    const BoardControls& controls = board.controls();
    ConsoleState state;
    state.round = controls.caption(control::roundNumber);
    state.judged = board.shownScore().judged();
    state.kol = board.questionsLoaded();
    state.team1 = controls.caption(control::team1Score);
    state.team2 = controls.caption(control::team2Score);
    state.wrong = controls.caption(control::wrongCount);
    state.countdown = controls.caption(control::countdownFigure);

    // Every opened question is judged once, so one is open while more have been opened
    // than judged.
    state.questionOpen = leadingValue(controls.caption(control::questionsOpened)) > state.judged;
    if (state.questionOpen) {
        state.slot = board.openSlot();
        const int roundStart = Form1::kRoundSize * (leadingValue(state.round) - 1);
        state.number = state.slot - roundStart;
        // As the board shows texts: control characters as visible symbols.
        state.question = control_pictures::shown(board.openQuestion());
        state.answer = control_pictures::shown(board.openAnswer());
        state.answerOnBoard = !controls.timerRunning() && !controls.isShown(control::showAnswer);
    }
    for (control::Name number : control::kNumbers)
        if (controls.isShown(number))
            state.remainingNumbers << controls.caption(number);
    state.nextStep = nextStep(controls);
    return state;
}
