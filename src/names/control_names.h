#pragma once

// The board's controls, each by what it is to the host and by the one name the board gives
// it. The names are the form's own (Command7, Label3, ...), and the game's journal stores
// them, so they never change; everything beyond this header names a control through these
// constants. A control is made nowhere else: the board's controls take a `Name`, never a
// text, so a name that no control has does not compile.
//
// This header includes nothing, so that every layer may include it, the journal on Qt Core
// alone among them.
namespace control {

class Name {
  public:
    // Only for the table below.
    explicit constexpr Name(const char* spelling) : spelling_(spelling) {}

    // The board's name of the control, as the journal stores it.
    constexpr const char* spelling() const { return spelling_; }
    // Whether `text` (ended by a 0) is this control's name.
    constexpr bool is(const char* text) const
    {
        const char* own = spelling_;
        while (*own && *own == *text) {
            ++own;
            ++text;
        }
        return *own == *text;
    }
    constexpr bool operator==(Name other) const { return is(other.spelling_); }
    constexpr bool operator!=(Name other) const { return !is(other.spelling_); }

  private:
    const char* spelling_;
};

// clang-format off
// The number buttons 1 to 7, each opening the question of its caption in the round.
inline constexpr Name number1{"Command1"};
inline constexpr Name number2{"Command2"};
inline constexpr Name number3{"Command3"};
inline constexpr Name number4{"Command4"};
inline constexpr Name number5{"Command5"};
inline constexpr Name number6{"Command6"};
inline constexpr Name number7{"Command11"};
inline constexpr Name showAnswer{"Vyvod"};     // ОТВЕТ
inline constexpr Name judgeTeam1{"Command7"};  // 1 КОМАНДА: team 1 scores
inline constexpr Name judgeTeam2{"Command8"};  // 2 КОМАНДА: team 2 scores
inline constexpr Name judgeWrong{"Command12"}; // НЕВЕРНО: a wrong answer
inline constexpr Name nextRound{"Command9"};   // СЛЕДУЮЩИЙ ТУР
inline constexpr Name totals{"Command10"};     // ИТОГИ

inline constexpr Name panel{"Label9"};            // the right-hand panel behind the judges
inline constexpr Name roundNumber{"Label2"};
inline constexpr Name roundWord{"Label1"};        // the word ТУР
inline constexpr Name team1Score{"Label3"};
inline constexpr Name team2Score{"Label4"};
inline constexpr Name wrongCount{"Label8"};       // wrong answers so far
inline constexpr Name questionStrip{"Label5"};    // the question; at the end the result line
inline constexpr Name answerStrip{"Label6"};      // the answer; at the end the slogan
inline constexpr Name countdownFigure{"Label7"};
inline constexpr Name questionsOpened{"Label10"};
inline constexpr Name questionsLoaded{"Label11"};
inline constexpr Name greeting{"Label12"};        // ПОЗДРАВЛЯЕМ! at the end

inline constexpr Name countdown{"Timer1"};        // the countdown's clock, a tick a second
inline constexpr Name exitCommand{"EXIT"};        // ВЫХОД, alone on the menu bar
// clang-format on

// The host's own moves on a countdown, made on the console. They are no controls of the board,
// but events of the game as a click is, and undo takes one back as it takes back a judgment.
inline constexpr Name countdownPause{"Pause"};  // stops a running countdown, or runs it on
inline constexpr Name countdownMore{"PlusTen"}; // ten seconds more on the countdown
inline constexpr Name kCountdownMoves[] = {countdownPause, countdownMore};
// A team's name typed on the console before the first question: an event of the game, kept
// in the journal as this word, then ":" and the name, percent-encoded.
inline constexpr Name teamName{"Name"};

// The number buttons in the order of their captions, 1 to 7.
inline constexpr Name kNumbers[] = {number1, number2, number3, number4, number5, number6, number7};
// 1 КОМАНДА, 2 КОМАНДА, НЕВЕРНО.
inline constexpr Name kJudges[] = {judgeTeam1, judgeTeam2, judgeWrong};

// Every control of the board.
inline constexpr Name kAll[] = {
    number1,    number2,       number3,     number4,         number5,         number6,
    number7,    showAnswer,    judgeTeam1,  judgeTeam2,      judgeWrong,      nextRound,
    totals,     panel,         roundNumber, roundWord,       team1Score,      team2Score,
    wrongCount, questionStrip, answerStrip, countdownFigure, questionsOpened, questionsLoaded,
    greeting,   countdown,     exitCommand,
};

// No two controls share a name.
constexpr bool namesDiffer()
{
    for (const Name& a : kAll)
        for (const Name* b = &a + 1; b != kAll + sizeof(kAll) / sizeof(kAll[0]); ++b)
            if (a == *b)
                return false;
    return true;
}
static_assert(namesDiffer(), "two controls of the board share a name");

// The place in kAll of the control named `text` (ended by a 0), or -1 when no control has
// that name. By place, not by pointer: a pointer compared with null is not a constant
// expression under GCC's undefined-behaviour sanitizer.
constexpr int placeOf(const char* text)
{
    for (int i = 0; i != int(sizeof(kAll) / sizeof(kAll[0])); ++i)
        if (kAll[i].is(text))
            return i;
    return -1;
}

// The control named `text`, or null when no control has that name: a name read from a file.
inline const Name* find(const char* text)
{
    const int place = placeOf(text);
    return place < 0 ? nullptr : &kAll[place];
}

// The control named `text`. Where a constant is asked for, a name that no control has does
// not compile.
constexpr Name spelled(const char* text)
{
    const int place = placeOf(text);
    if (place < 0)
        throw "no control of the board has this name";
    return kAll[place];
}

} // namespace control
