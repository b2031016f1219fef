#pragma once

class Form1;

// What the board tells of the question in play, for the views beside the game (the
// question's pictures, the host console).
namespace open_question {

// A number has been pressed and its question not judged yet: every opened question is
// judged once, so one is open while more have been opened (Label10) than judged.
bool isOpen(const Form1& board);
// The open question's answer is on the board: its countdown is over and ОТВЕТ is pressed.
bool answerShown(const Form1& board);
// The slots before the round now played: 7 × (round − 1).
int roundStart(const Form1& board);

} // namespace open_question
