/*
 * Joins the phones to the board: it carries out the host's taps, ranks the teams' presses and
 * describes the game as JSON for each role. Changes reach it through the board's onHandled()
 * callback or a direct refresh(); either way follow() brings the buzz order in line with the
 * board, and changed() tells listeners to read hostState() and teamState() again. These states are
 * built from the board at each call, so there is no copy of the game to keep in step. The board is
 * held by reference and must outlive the room.
 */
#include "phones/phone_room.h"

#include "board/board_window.h"
#include "board/form1.h"
#include "console/console_state.h"
#include "phones/host_commands.h"

#include <QJsonArray>
#include <QPointer>

#include <iterator>

namespace {

// Both tables are indexed by team - 1, so the functions that use them need a team of 1 or 2.
constexpr control::Name kTeamJudges[] = {control::judgeTeam1, control::judgeTeam2};
constexpr control::Name kTeamScores[] = {control::team1Score, control::team2Score};

// An action that was not given can never be used; one given without a test always can.
bool can(const std::function<void()>& action, const std::function<bool()>& test)
{
    return bool(action) && (!test || test());
}

} // namespace

PhoneRoom::PhoneRoom(Form1& board, HostActions actions, NoteBuzz note, QObject* parent)
    : QObject(parent), board_(board), actions_(std::move(actions)), note_(std::move(note)),
      notice_(board.controls().window()->canvas()), pictures_(board)
{
    // The board keeps this callback and nothing here takes it back, so the QPointer turns it into
    // a no-op once the room is gone.
    board_.controls().onHandled([room = QPointer<PhoneRoom>(this)](control::Name) {
        if (room)
            room->refresh();
    });
    refresh();
}

// Buzzers may press from a question's number to its ОТВЕТ.
void PhoneRoom::follow()
{
    // Slot 0 goes with a closed order; the slot is read from the board only while presses count.
    const bool open = board_.questionOpen() && !board_.answerShown();
    order_.follow(open, open ? board_.openSlot() : 0);
}

void PhoneRoom::refresh()
{
    follow();
    emit changed();
}

bool PhoneRoom::usable(const host_commands::Command& command) const
{
    using host_commands::Action;
    switch (command.action) {
    case Action::Click: return board_.controls().usable(command.control);
    case Action::Undo: return can(actions_.undo, actions_.canUndo);
    case Action::Redo: return can(actions_.redo, actions_.canRedo);
    // Both conditions matter: a countdown must be on, and the console must have supplied the
    // action.
    case Action::Pause: return board_.countdownOn() && actions_.pauseCountdown;
    case Action::MoreTime: return board_.countdownOn() && actions_.addCountdownTime;
    }
    return false;
}

QString PhoneRoom::caption(const host_commands::Command& command) const
{
    using host_commands::Action;
    switch (command.action) {
    case Action::Click: return board_.controls().caption(command.control);
    case Action::Undo: return QString::fromUtf8(kUndoCaption);
    case Action::Redo: return QString::fromUtf8(kRedoCaption);
    case Action::Pause:
        // One button serves both ways, so its caption follows the countdown's present state.
        return QString::fromUtf8(board_.countdownPaused() ? kGoOnCaption : kPauseCaption);
    case Action::MoreTime: return QString::fromUtf8(kMoreTimeCaption);
    }
    return {};
}

// Returns false for an unknown word and for a command that cannot be given now, with nothing
// changed in either case.
bool PhoneRoom::command(const QByteArray& word)
{
    using host_commands::Action;
    const host_commands::Command* command = host_commands::find(word);
    if (!command)
        return false;
    // A click goes straight to the board's controls, whose answer is the result; the onHandled()
    // callback does the refreshing.
    if (command->action == Action::Click)
        return board_.controls().click(command->control);
    // Must come before the switch: calling an empty std::function throws.
    if (!usable(*command))
        return false;
    switch (command->action) {
    case Action::Click: break;
    case Action::Undo: actions_.undo(); break;
    case Action::Redo: actions_.redo(); break;
    case Action::Pause: actions_.pauseCountdown(); break;
    case Action::MoreTime: actions_.addCountdownTime(); break;
    }
    // These actions are called directly and not through a control, so the room reads the board
    // again itself.
    refresh();
    return true;
}

QString PhoneRoom::teamName(int team) const
{
    return board_.controls().caption(kTeamJudges[team - 1]);
}

QString PhoneRoom::buzzText(int team, int place) const
{
    // A press outside a question has no rank. Otherwise place 1 reads as first and any other place
    // as second.
    if (place == BuzzOrder::kOutside)
        return teamName(team) + QStringLiteral(" нажала кнопку вне вопроса");
    return teamName(team) +
           (place == 1 ? QStringLiteral(" — первой") : QStringLiteral(" — второй"));
}

void PhoneRoom::keepBuzz(const QString& text)
{
    buzzes_ << text;
    // Drops from the front, so a seventh buzz pushes out the oldest of six.
    while (buzzes_.size() > kBuzzesKept)
        buzzes_.removeFirst();
}

int PhoneRoom::buzz(int team)
{
    // Brings the order up to date first, so that the press is judged by the board as it is now.
    follow();
    const int place = order_.press(team);
    // A repeated press is neither listed, noted nor announced.
    if (place == BuzzOrder::kAgain)
        return place;
    keepBuzz(buzzText(team, place));
    if (note_)
        note_(team, place);
    // A press outside a question is still listed for the host and noted, but it does not appear
    // over the board's picture.
    if (place != BuzzOrder::kOutside) {
        QStringList shown;
        // The notice is rebuilt from the whole order, so a second press shows both teams, the
        // first one first.
        for (int first : order_.order())
            shown << teamName(first);
        notice_.show(QStringLiteral("Кнопка: ") + shown.join(QStringLiteral(", затем ")),
                     kBuzzShownMs);
    }
    emit changed();
    return place;
}

QJsonObject PhoneRoom::hostState() const
{
    // The console's texts come from this one reading; names, captions and usability are asked of
    // the board as the object is built.
    const ConsoleState state = readConsoleState(board_);
    QJsonArray buttons;
    int count = 0;
    const host_commands::Command* commands = host_commands::all(&count);
    for (int n = 0; n < count; ++n) {
        // The phone gets the word to send back, so command() finds the same entry by it.
        const host_commands::Command& command = commands[n];
        buttons.append(QJsonObject{
            {"word", command.word}, {"caption", caption(command)}, {"usable", usable(command)}});
    }
    return {{"t", "state"},
            {"role", "host"},
            {"round", QStringLiteral("ТУР ") + state.round},
            {"judged", QStringLiteral("Оценено %1 из %2").arg(state.judged).arg(state.kol)},
            {"countdown", state.countdown},
            {"team1Name", teamName(1)},
            {"team2Name", teamName(2)},
            {"team1", teamName(1) + QStringLiteral(": ") + state.team1},
            {"team2", teamName(2) + QStringLiteral(": ") + state.team2},
            {"wrong", QStringLiteral("НЕВЕРНО: ") + state.wrong},
            {"questionHeading", questionHeading(state)},
            {"question", state.question},
            {"answerHeading", answerHeading(state)},
            {"answer", state.answer},
            {"remaining", remaining(state.remainingNumbers)},
            {"nextStep", state.nextStep},
            {"buzzes", QJsonArray::fromStringList(buzzes_)},
            {"buttons", buttons}};
}

// Built for a team alone: it holds no question, answer or name of the other team.
QJsonObject PhoneRoom::teamState(int team) const
{
    return {{"t", "state"},
            {"role", "team"},
            {"team", teamName(team)},
            {"score", board_.controls().caption(kTeamScores[team - 1])},
            {"open", order_.isOpen()},
            {"place", order_.placeOf(team)}};
}
