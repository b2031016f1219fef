#pragma once

#include "board/controls.h"
#include "board/question_pictures.h"
#include "names/score.h"

#include <array>
#include <cstdint>

class SoundService;

// The board's game. All of it lives in eight 16-bit counters and in what the controls show;
// the phase of play is nothing but which controls are shown and enabled and whether the
// timer runs. One question goes like this:
//   1. A number button opens question `seven` + n of the file, hides itself, locks the
//      other numbers and starts the countdown.
//   2. Six ticks a second apart: the figures 4 to 0, each with "tik", then "gong" and the
//      answer button.
//   3. The answer button shows the answer and unlocks the three judge buttons.
//   4. A judge button credits team 1, team 2 or a wrong answer, unlocks the numbers and
//      asks CheckRoundEnd how play goes on: the next number, the next round (seven
//      judgments), or the totals once every loaded question has been judged.
//
// The controls, handlers and counters keep the form's own short names (Command7, Label3,
// k1, ...), so that every rule of the game reads against the control it names; the layout
// table (layout.cpp) gives each control its role, and each counter has its role below.
class Form1 {
  public:
    // The countdown of a question with no length of its own set for it or for the game.
    static constexpr std::int16_t kCountdownStart = 5;
    static constexpr int kRoundSize = 7;

    explicit Form1(SoundService& sound);

    // Loads the board (Form_Load) and shows it modeless.
    void Show();
    // Loads the board as Show does and leaves its window unshown, ready to be shown where
    // the screens put it.
    void Load();

    // The game back at its start in the same window: every control as laid out, every
    // counter and the countdown at 0, then Form_Load, as when the board first opened.
    void restart();

    // Event handlers, named after their control and event.
    void Form_Load();
    void Command1_Click(std::int16_t Index);
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void Command6_Click(std::int16_t Index);
    void Command11_Click();
    void Timer1_Timer();
    void Vyvod_Click();
    void Command7_Click();
    void Command8_Click();
    void Command12_Click();
    void Command9_Click();
    void Command10_Click();
    void EXIT_Click();

    BoardControls& controls() { return controls_; }
    const BoardControls& controls() const { return controls_; }
    // The slot of the question now open, or last opened (`i`); 0 before the first. Views
    // beyond the board read it to show that question and its answer.
    std::int16_t openSlot() const { return i; }
    // The texts of that slot's question and answer, as the question bank holds them.
    QString openQuestion() const;
    QString openAnswer() const;
    // What the question in `slot` is worth to the team that answers it, 1 unless the host set
    // more.
    int worthOf(int slot) const;
    // The pairs of questions and answers loaded for the game (kol).
    std::int16_t questionsLoaded() const;
    // The score as the score labels show it. The board reads it back from them, never from
    // its counters: a score label is written only by its judge button and by СЛЕДУЮЩИЙ ТУР.
    Score shownScore() const;
    // The judgments so far, one a question: for team 1, team 2 and wrong answers. With a
    // question worth more than a point, the score labels show more than these.
    Score judgments() const { return judgments_; }
    // A number has been pressed and its question not judged yet: every opened question is
    // judged once, so one is open while more have been opened (Label10) than judged.
    bool questionOpen() const;
    // The open question's answer is on the board: its countdown is over and ОТВЕТ is pressed.
    bool answerShown() const;
    // The slots before the round now played, 7 × (round − 1), by the round Label2 shows.
    int roundStart() const;
    // The host's moves on a countdown. A countdown is on from its number's click to its gong,
    // running or paused. Each says whether it did anything.
    static constexpr int kMoreTime = 10;
    static constexpr int kMostFigure = 99;
    bool countdownOn() const;
    bool countdownPaused() const { return paused_; }
    // Stops a running countdown where it stands, or runs a paused one on.
    bool pauseCountdown();
    // Ten seconds more on the countdown, as long as its length and all the time added keep
    // within the figure 99 (by what was added, not by where the countdown stands, so that
    // the game rebuilt from its events, whose countdowns run out at once, allows the same).
    bool addCountdownTime();
    // The teams can be named until the first question is opened: the name goes on the team's
    // judge button and into the winner's line. A name the board cannot show is refused; the
    // empty text gives back the name of the settings, or the board's own caption.
    bool canNameTeams() const;
    bool nameTeam(int team, const QString& name);
    // The pictures the questions name, shown beside the game: the game never looks at them.
    QuestionPictures& pictures() { return pictures_; }

  private:
    std::array<CommandButton*, kRoundSize> numbers();
    void StartCountdown();
    void EnableNumbers();
    void DisableNumbers();
    void CheckRoundEnd();
    void openNumber(CommandButton& button);
    void judge(std::int16_t& counter, Label& counterLabel, int points, int& judgments);
    // The team's name as the host set it, else the board's own caption of its judge button.
    void nameTeams();
    // Tells the pictures where play stands.
    void tellPictures();

    BoardControls controls_;
    SoundService& sound_;

// Each control is named once: the member takes the board's control of the same name (a name
// no control has does not compile), and a button or the timer delivers its events to the
// handler named after it.
#define FORM1_NAME(name)                                                                           \
    [] {                                                                                           \
        constexpr control::Name known = control::spelled(#name);                                   \
        return known;                                                                              \
    }()
#define FORM1_BUTTON(name)                                                                         \
    CommandButton name = controls_.button(FORM1_NAME(name), [this] { name##_Click(); })
#define FORM1_BUTTON_ARRAY(name)                                                                   \
    ControlArray<CommandButton> name =                                                             \
        controls_.button(FORM1_NAME(name), [this] { name##_Click(0); })
#define FORM1_LABEL(name) Label name = controls_.label(FORM1_NAME(name))
#define FORM1_TIMER(name) Timer name = controls_.timer(FORM1_NAME(name), [this] { name##_Timer(); })
#define FORM1_MENU_COMMAND(name)                                                                   \
    MenuCommand name = controls_.menuCommand(FORM1_NAME(name), [this] { name##_Click(); })
    FORM1_BUTTON_ARRAY(Command1);
    FORM1_BUTTON(Command2);
    FORM1_BUTTON(Command3);
    FORM1_BUTTON(Command4);
    FORM1_BUTTON(Command5);
    FORM1_BUTTON_ARRAY(Command6);
    FORM1_BUTTON(Command11);
    FORM1_BUTTON(Command7);
    FORM1_BUTTON(Command8);
    FORM1_BUTTON(Command12);
    FORM1_BUTTON(Command9);
    FORM1_BUTTON(Command10);
    FORM1_BUTTON(Vyvod);
    FORM1_LABEL(Label1);
    FORM1_LABEL(Label2);
    FORM1_LABEL(Label3);
    FORM1_LABEL(Label4);
    FORM1_LABEL(Label5);
    FORM1_LABEL(Label6);
    FORM1_LABEL(Label7);
    FORM1_LABEL(Label8);
    FORM1_LABEL(Label9);
    FORM1_LABEL(Label10);
    FORM1_LABEL(Label11);
    FORM1_LABEL(Label12);
    FORM1_TIMER(Timer1);
    FORM1_MENU_COMMAND(EXIT);
#undef FORM1_NAME
#undef FORM1_BUTTON
#undef FORM1_BUTTON_ARRAY
#undef FORM1_LABEL
#undef FORM1_TIMER
#undef FORM1_MENU_COMMAND

    std::int16_t Tur = 0;   // the round now played, from 1
    std::int16_t i = 0;     // the slot of the question now open: its number plus `seven`
    std::int16_t seven = 0; // questions in the rounds before this one, 7 × (Tur − 1)
    std::int16_t k1 = 0;    // team 1's score
    std::int16_t k2 = 0;    // team 2's score
    std::int16_t no = 0;    // wrong answers
    std::int16_t j = 0;     // questions opened so far in the game
    std::int16_t sek = 0;   // the countdown: its length at the click (5 unless set), down to -1
    Score judgments_;       // questions judged, by judge button
    bool paused_ = false;   // the countdown on, its timer stopped by the host
    int added_ = 0;         // the host's ten seconds added to this countdown
    std::array<QString, 2> names_; // the teams' names, empty for the board's own captions

    QuestionPictures pictures_;
};
