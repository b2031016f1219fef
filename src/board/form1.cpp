#include "form1.h"

#include "number_text.h"
#include "sound.h"
#include "startup/module1.h"

using number_text::plain;
using number_text::signedSpace;

namespace {
const QString kTick = QStringLiteral("tik");
const QString kGong = QStringLiteral("gong");
} // namespace

Form1::Form1(SoundService& sound)
    : sound_(sound), Command1(controls_.button("Command1")), Command2(controls_.button("Command2")),
      Command3(controls_.button("Command3")), Command4(controls_.button("Command4")),
      Command5(controls_.button("Command5")), Command6(controls_.button("Command6")),
      Command11(controls_.button("Command11")), Command7(controls_.button("Command7")),
      Command8(controls_.button("Command8")), Command12(controls_.button("Command12")),
      Command9(controls_.button("Command9")), Command10(controls_.button("Command10")),
      Vyvod(controls_.button("Vyvod")), Label1(controls_.label("Label1")),
      Label2(controls_.label("Label2")), Label3(controls_.label("Label3")),
      Label4(controls_.label("Label4")), Label5(controls_.label("Label5")),
      Label6(controls_.label("Label6")), Label7(controls_.label("Label7")),
      Label8(controls_.label("Label8")), Label9(controls_.label("Label9")),
      Label10(controls_.label("Label10")), Label11(controls_.label("Label11")),
      Label12(controls_.label("Label12")), Timer1(controls_.timer())
{
    connectEvents();
}

void Form1::connectEvents()
{
    controls_.onClick("Command1", [this] { Command1_Click(0); });
    controls_.onClick("Command2", [this] { Command2_Click(); });
    controls_.onClick("Command3", [this] { Command3_Click(); });
    controls_.onClick("Command4", [this] { Command4_Click(); });
    controls_.onClick("Command5", [this] { Command5_Click(); });
    controls_.onClick("Command6", [this] { Command6_Click(0); });
    controls_.onClick("Command11", [this] { Command11_Click(); });
    controls_.onClick("Vyvod", [this] { Vyvod_Click(); });
    controls_.onClick("Command7", [this] { Command7_Click(); });
    controls_.onClick("Command8", [this] { Command8_Click(); });
    controls_.onClick("Command12", [this] { Command12_Click(); });
    controls_.onClick("Command9", [this] { Command9_Click(); });
    controls_.onClick("Command10", [this] { Command10_Click(); });
    controls_.onExit([this] { EXIT_Click(); });
    controls_.onTick([this] { Timer1_Timer(); });
}

void Form1::Show()
{
    Form_Load();
    controls_.showWindow();
}

void Form1::Form_Load()
{
    j = 0;
    Tur = 1;
    seven = 0;
    Label11.setCaption(plain(Модуль1::kol));
    Label2.setCaption(plain(Tur));
    Command10.setVisible(false);
}

// The seven numbers, in the order in which they are switched on and off together.
std::array<CommandButton*, Form1::kRoundSize> Form1::numbers()
{
    return {&Command1[0], &Command11, &Command2, &Command3, &Command4, &Command5, &Command6[0]};
}

void Form1::EnableNumbers()
{
    for (CommandButton* number : numbers())
        number->setEnabled(true);
}

void Form1::DisableNumbers()
{
    for (CommandButton* number : numbers())
        number->setEnabled(false);
}

void Form1::StartCountdown()
{
    Модуль1::sek = kCountdownStart;
    Label6.setCaption(QString());
    Timer1.setEnabled(true);
}

// A number button opens the question of its caption in the current round and is gone from
// the board until the next round.
void Form1::openNumber(CommandButton& button)
{
    StartCountdown();
    addChecked(j, 1);
    const int slot = number_text::leadingValue(button.caption()) + seven;
    i = std::int16_t(slot);
    Label10.setCaption(plain(j));
    button.setVisible(false);
    Label5.setCaption(Модуль1::slotText(Модуль1::Vopros, i));
    DisableNumbers();
}

void Form1::Command1_Click(std::int16_t) { openNumber(Command1[0]); }
void Form1::Command2_Click() { openNumber(Command2); }
void Form1::Command3_Click() { openNumber(Command3); }
void Form1::Command4_Click() { openNumber(Command4); }
void Form1::Command5_Click() { openNumber(Command5); }
void Form1::Command6_Click(std::int16_t) { openNumber(Command6[0]); }
void Form1::Command11_Click() { openNumber(Command11); }

void Form1::Timer1_Timer()
{
    addChecked(Модуль1::sek, -1);
    if (Модуль1::sek >= 0) {
        Label7.setCaption(plain(Модуль1::sek));
        sound_.play(kTick);
        return;
    }
    sound_.play(kGong);
    Vyvod.setVisible(true);
    Timer1.setEnabled(false);
    Label7.setCaption(QString());
}

void Form1::Vyvod_Click()
{
    Label6.setCaption(Модуль1::slotText(Модуль1::Otvet, i));
    Vyvod.setVisible(false);
    Command7.setEnabled(true);
    Command8.setEnabled(true);
    Command12.setEnabled(true);
    DisableNumbers();
}

void Form1::judge(std::int16_t& counter, Label& counterLabel)
{
    addChecked(counter, 1);
    counterLabel.setCaption(plain(counter));
    Command7.setEnabled(false);
    Command8.setEnabled(false);
    Command12.setEnabled(false);
    EnableNumbers();
    CheckRoundEnd();
}

void Form1::Command7_Click() { judge(k1, Label3); }
void Form1::Command8_Click() { judge(k2, Label4); }
void Form1::Command12_Click() { judge(no, Label8); }

// Rounds are counted by judged questions, read back from the counter labels; the end of
// the game is tested first, so a last question that is also the seventh of its round ends
// the game rather than opening another round.
void Form1::CheckRoundEnd()
{
    if (j < Модуль1::kol) {
        const std::int32_t judged = number_text::leadingValue(Label3.caption()) +
                                    number_text::leadingValue(Label4.caption()) +
                                    number_text::leadingValue(Label8.caption());
        if (judged % kRoundSize == 0)
            Command9.setEnabled(true);
        return;
    }
    Command9.setEnabled(false);
    DisableNumbers();
    Label5.setCaption(QString());
    Label6.setCaption(QString());
    Command10.setVisible(true);
}

void Form1::Command9_Click()
{
    for (CommandButton* number : numbers())
        number->setVisible(true);
    Label3.setCaption(plain(k1));
    Label4.setCaption(plain(k2));
    Label8.setCaption(plain(no));
    addChecked(Tur, 1);
    addChecked(seven, kRoundSize);
    Label2.setCaption(plain(Tur));
    Label5.setCaption(QString());
    Label6.setCaption(QString());
    Command9.setEnabled(false);
}

void Form1::Command10_Click()
{
    Command10.setVisible(false);
    Label12.setCaption(QStringLiteral("ПОЗДРАВЛЯЕМ!"));
    QString result;
    if (k1 == k2)
        result = QStringLiteral("Боевая ничья! Все молодцы!");
    else if (k1 > k2)
        result = QStringLiteral("Результат-") + signedSpace(k1) + QStringLiteral(" :") +
                 signedSpace(k2) + QStringLiteral(". ") + QStringLiteral("Победила команда №1");
    else
        result = QStringLiteral("Результат: ") + signedSpace(k2) + QStringLiteral(" :") +
                 signedSpace(k1) + QStringLiteral(". ") + QStringLiteral("Победила команда №2");
    Label5.setCaption(result);
    Label6.setCaption(QStringLiteral(
        "Правила движения каждый должен знать, и без промедления их нужно выполнять!"));
}

void Form1::EXIT_Click() { controls_.endProgram(); }
