/*
 * Works out the state of the question in play from the captions, the timer and the score, keeping
 * nothing itself, so an answer holds only for the moment of the call.
 */
#include "board/open_question.h"

#include "board/form1.h"
#include "board/number_text.h"

using number_text::leadingValue;

namespace open_question {

bool isOpen(const Form1& board)
{
    return leadingValue(board.controls().caption(control::questionsOpened)) >
           board.shownScore().judged();
}

bool answerShown(const Form1& board)
{
    const BoardControls& controls = board.controls();
    return isOpen(board) && !controls.timerRunning() && !controls.isShown(control::showAnswer);
}

int roundStart(const Form1& board)
{
    return Form1::kRoundSize * (leadingValue(board.controls().caption(control::roundNumber)) - 1);
}

} // namespace open_question
