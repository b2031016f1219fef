#include "board/form1.h"

#include "board/board_canvas.h"
#include "board/board_window.h"
#include "board/layout.h"
#include "board/number_text.h"
#include "questions/module1.h"
#include "sound/sound.h"

using number_text::plain;
using number_text::signedSpace;

namespace {
const QString kTick = QStringLiteral("tik");
const QString kGong = QStringLiteral("gong");
// The winner by the name the host gave the team, else by its number.
QString winner(const QString& name, int team)
{
    if (name.isEmpty())
        return QStringLiteral("Победила команда №%1").arg(team);
    return QStringLiteral("Победила команда «%1»").arg(name);
}
} // namespace

// The countdown's two sounds are made ready before the first click, so that each starts with
// its figure.
Form1::Form1(SoundService& sound) : sound_(sound), pictures_(*controls_.window(), Модуль1::pictures)
{
    sound_.prepare(kTick);
    sound_.prepare(kGong);
    controls_.onHandled([this](control::Name) { tellPictures(); });
    QObject::connect(controls_.window()->canvas(), &BoardCanvas::pictureAreaChanged, &pictures_,
                     [this] { tellPictures(); });
}

void Form1::Show()
{
    Load();
    controls_.window()->show();
}

void Form1::Load()
{
    Form_Load();
    controls_.prepareWindow();
}

void Form1::Form_Load()
{
    j = 0;
    Tur = 1;
    seven = 0;
    Label11.setCaption(plain(Модуль1::kol));
    Label2.setCaption(plain(Tur));
    Command10.setVisible(false);
    nameTeams();
}

void Form1::nameTeams()
{
    names_ = {Модуль1::settings.team1, Модуль1::settings.team2};
    if (!names_[0].isEmpty())
        Command7.setCaption(names_[0]);
    if (!names_[1].isEmpty())
        Command8.setCaption(names_[1]);
}

bool Form1::canNameTeams() const { return j == 0 && !controls_.isShown(control::totals); }

bool Form1::nameTeam(int team, const QString& typed)
{
    const QString name = typed.trimmed();
    if (!canNameTeams() || team < 1 || team > 2 ||
        (!name.isEmpty() && game_settings::nameFault(name)))
        return false;
    const QString own = team == 1 ? Модуль1::settings.team1 : Модуль1::settings.team2;
    names_[team - 1] = name.isEmpty() ? own : name;
    const control::Name judge = team == 1 ? control::judgeTeam1 : control::judgeTeam2;
    const QString caption = !names_[team - 1].isEmpty()
                                ? names_[team - 1]
                                : QString::fromUtf8(layout::placeOf(judge).caption);
    (team == 1 ? Command7 : Command8).setCaption(caption);
    return true;
}

void Form1::restart()
{
    controls_.reset();
    for (std::int16_t* counter : {&Tur, &i, &seven, &k1, &k2, &no, &j, &sek})
        *counter = 0;
    judgments_ = {};
    paused_ = false;
    added_ = 0;
    Form_Load();
    // Told once the event now handled is over: a board restarted to be rebuilt from its
    // journal goes through its handlers unheard, and is told of when it is whole.
    QMetaObject::invokeMethod(
        &pictures_, [this] { tellPictures(); }, Qt::QueuedConnection);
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

// The countdown of the question in slot `i`: the game's length, or the question's own.
void Form1::StartCountdown()
{
    sek = std::int16_t(Модуль1::settings.countdownOf(i));
    added_ = 0;
    Label6.setCaption(QString());
    Timer1.setEnabled(true);
}

// A number button opens the question of its caption in the current round and is gone from
// the board until the next round.
void Form1::openNumber(CommandButton& button)
{
    // The slot is known before the countdown starts, which may be the question's own.
    const int slot = number_text::leadingValue(button.caption()) + seven;
    i = std::int16_t(slot);
    StartCountdown();
    addChecked(j, 1);
    Label10.setCaption(plain(j));
    button.setVisible(false);
    Label5.setCaption(Модуль1::storedSlot(Модуль1::Vopros, i));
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
    addChecked(sek, -1);
    if (sek >= 0) {
        Label7.setCaption(plain(sek));
        sound_.play(kTick);
        return;
    }
    sound_.play(kGong);
    Vyvod.setVisible(true);
    Timer1.setEnabled(false);
    Label7.setCaption(QString());
}

bool Form1::countdownOn() const { return paused_ || controls_.timerRunning(); }

bool Form1::pauseCountdown()
{
    if (!countdownOn())
        return false;
    paused_ = !paused_;
    Timer1.setEnabled(!paused_);
    return true;
}

bool Form1::addCountdownTime()
{
    if (!countdownOn() || Модуль1::settings.countdownOf(i) + kMoreTime * (added_ + 1) > kMostFigure)
        return false;
    ++added_;
    addChecked(sek, std::int16_t(kMoreTime));
    return true;
}

void Form1::Vyvod_Click()
{
    Label6.setCaption(Модуль1::storedSlot(Модуль1::Otvet, i));
    Vyvod.setVisible(false);
    Command7.setEnabled(true);
    Command8.setEnabled(true);
    Command12.setEnabled(true);
    DisableNumbers();
}

// A team's judgment adds what the question is worth; a wrong answer counts one.
void Form1::judge(std::int16_t& counter, Label& counterLabel, int points, int& judgments)
{
    addChecked(counter, std::int16_t(points));
    ++judgments;
    counterLabel.setCaption(plain(counter));
    Command7.setEnabled(false);
    Command8.setEnabled(false);
    Command12.setEnabled(false);
    EnableNumbers();
    CheckRoundEnd();
}

int Form1::worthOf(int slot) const { return Модуль1::settings.pointsOf(slot); }

void Form1::Command7_Click() { judge(k1, Label3, worthOf(i), judgments_.team1); }
void Form1::Command8_Click() { judge(k2, Label4, worthOf(i), judgments_.team2); }
void Form1::Command12_Click() { judge(no, Label8, 1, judgments_.wrong); }

std::int16_t Form1::questionsLoaded() const { return Модуль1::kol; }

QString Form1::openQuestion() const { return Модуль1::slotText(Модуль1::Vopros, i); }
QString Form1::openAnswer() const { return Модуль1::slotText(Модуль1::Otvet, i); }

Score Form1::shownScore() const
{
    using number_text::leadingValue;
    return {leadingValue(Label3.caption()), leadingValue(Label4.caption()),
            leadingValue(Label8.caption())};
}

bool Form1::questionOpen() const
{
    return number_text::leadingValue(Label10.caption()) > judgments_.judged();
}

bool Form1::answerShown() const
{
    return questionOpen() && !controls_.timerRunning() && !controls_.isShown(control::showAnswer);
}

int Form1::roundStart() const
{
    return kRoundSize * (number_text::leadingValue(Label2.caption()) - 1);
}

void Form1::tellPictures()
{
    PicturesMoment moment;
    const bool open = questionOpen();
    moment.open = open ? i : 0;
    moment.answerShown = open && answerShown();
    if (moment.open)
        moment.wanted.push_back(moment.open);
    const int start = roundStart();
    for (control::Name number : control::kNumbers)
        if (controls_.isShown(number))
            moment.wanted.push_back(start + number_text::leadingValue(controls_.caption(number)));
    if (controls_.isEnabled(control::nextRound))
        for (int n = 1; n <= kRoundSize; ++n)
            moment.wanted.push_back(start + kRoundSize + n);
    pictures_.follow(moment);
}

// Rounds are counted by judged questions, whatever each was worth; the end of
// the game is tested first, so a last question that is also the seventh of its round ends
// the game rather than opening another round.
void Form1::CheckRoundEnd()
{
    if (j < Модуль1::kol) {
        if (judgments_.judged() % kRoundSize == 0)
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
    // The two result lines differ on purpose, as the board has always shown them: "Результат-"
    // with no space when team 1 wins, "Результат: " when team 2 wins. Neither is a typo.
    if (k1 == k2)
        result = QStringLiteral("Боевая ничья! Все молодцы!");
    else if (k1 > k2)
        result = QStringLiteral("Результат-") + signedSpace(k1) + QStringLiteral(" :") +
                 signedSpace(k2) + QStringLiteral(". ") + winner(names_[0], 1);
    else
        result = QStringLiteral("Результат: ") + signedSpace(k2) + QStringLiteral(" :") +
                 signedSpace(k1) + QStringLiteral(". ") + winner(names_[1], 2);
    Label5.setCaption(result);
    Label6.setCaption(QStringLiteral(
        "Правила движения каждый должен знать, и без промедления их нужно выполнять!"));
}

void Form1::EXIT_Click() { controls_.endProgram(); }
