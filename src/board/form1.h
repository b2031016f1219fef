#pragma once

#include "controls.h"

#include <array>
#include <cstdint>

class SoundService;

// The board's game. All of it lives in seven 16-bit counters and in what the controls show;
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
class Form1 {
  public:
    static constexpr std::int16_t kCountdownStart = 5;
    static constexpr int kRoundSize = 7;

    explicit Form1(SoundService& sound);

    // Loads the board (Form_Load) and shows it modeless.
    void Show();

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

  private:
    std::array<CommandButton*, kRoundSize> numbers();
    void StartCountdown();
    void EnableNumbers();
    void DisableNumbers();
    void CheckRoundEnd();
    void openNumber(CommandButton& button);
    void judge(std::int16_t& counter, Label& counterLabel);
    void connectEvents();

    BoardControls controls_;
    SoundService& sound_;

    ControlArray<CommandButton> Command1;
    CommandButton Command2, Command3, Command4, Command5;
    ControlArray<CommandButton> Command6;
    CommandButton Command11, Command7, Command8, Command12, Command9, Command10, Vyvod;
    Label Label1, Label2, Label3, Label4, Label5, Label6, Label7, Label8, Label9, Label10, Label11,
        Label12;
    Timer Timer1;

    std::int16_t Tur = 0;
    std::int16_t i = 0;
    std::int16_t seven = 0;
    std::int16_t k1 = 0;
    std::int16_t k2 = 0;
    std::int16_t no = 0;
    std::int16_t j = 0;
};
