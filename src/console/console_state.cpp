#include "console/console_state.h"

#include "board/board_buttons.h"
#include "board/control_pictures.h"
#include "board/form1.h"
#include "board/number_text.h"
#include "console/next_step.h"
#include "questions/module1.h"

using number_text::leadingValue;

namespace {

int judgedOnBoard(const BoardControls& controls)
{
    return leadingValue(controls.caption("Label3")) + leadingValue(controls.caption("Label4")) +
           leadingValue(controls.caption("Label8"));
}

} // namespace

ConsoleState readConsoleState(Form1& board)
{
    const BoardControls& controls = board.controls();
    ConsoleState state;
    state.round = controls.caption("Label2");
    state.judged = judgedOnBoard(controls);
    state.kol = Модуль1::kol;
    state.team1 = controls.caption("Label3");
    state.team2 = controls.caption("Label4");
    state.wrong = controls.caption("Label8");
    state.countdown = controls.caption("Label7");

    // Every opened question is judged once, so one is open while more have been opened
    // (Label10) than judged.
    state.questionOpen = leadingValue(controls.caption("Label10")) > state.judged;
    if (state.questionOpen) {
        state.slot = board.openSlot();
        const int roundStart = Form1::kRoundSize * (leadingValue(state.round) - 1);
        state.number = state.slot - roundStart;
        // As the board shows texts: control characters as visible symbols.
        state.question = control_pictures::shown(Модуль1::slotText(Модуль1::Vopros, state.slot));
        state.answer = control_pictures::shown(Модуль1::slotText(Модуль1::Otvet, state.slot));
        state.answerOnBoard = !controls.timerRunning() && !controls.isShown(board_buttons::kAnswer);
    }
    for (const char* number : board_buttons::kNumbers)
        if (controls.isShown(number))
            state.remainingNumbers << controls.caption(number);
    state.nextStep = nextStep(controls);
    return state;
}
