/*
 * Takes a snapshot of the game from the board's captions and state, and words the headings the
 * host reads. The heading functions work from the snapshot alone and need no board. Round, scores
 * and countdown stay text, just as the captions have them, while slots and counts are numbers.
 */
#include "console/console_state.h"

#include "board/control_pictures.h"
#include "board/form1.h"
#include "board/number_text.h"
#include "console/next_step.h"

namespace {

// A number and, where it is worth more than a point, its worth.
QString withWorth(const QString& number, int points)
{
    if (points == 1)
        return number;
    // The Russian noun changes at 5: a worth of 3 gives "3 балла", a worth of 5 gives "5 баллов".
    const QString unit = points < 5 ? QStringLiteral("балла") : QStringLiteral("баллов");
    return QStringLiteral("%1 (%2 %3)").arg(number).arg(points).arg(unit);
}

} // namespace

ConsoleState readConsoleState(Form1& board)
{
    const BoardControls& controls = board.controls();
    ConsoleState state;
    state.round = controls.caption(control::roundNumber);
    state.judged = board.judgments().judged();
    state.kol = board.questionsLoaded();
    state.team1 = controls.caption(control::team1Score);
    state.team2 = controls.caption(control::team2Score);
    state.wrong = controls.caption(control::wrongCount);
    state.team1Name = controls.caption(control::judgeTeam1);
    state.team2Name = controls.caption(control::judgeTeam2);
    state.countdown = controls.caption(control::countdownFigure);

    state.questionOpen = board.questionOpen();
    // With no question open, slot and number stay 0 and the texts empty, so readers must test
    // questionOpen first.
    if (state.questionOpen) {
        state.slot = board.openSlot();
        // Slots count through the whole file, numbers within a round: slot 10 with a round start
        // of 7 is number 3.
        state.number = state.slot - board.roundStart();
        // As the board shows texts: control characters as visible symbols.
        state.question = control_pictures::shown(board.openQuestion());
        state.answer = control_pictures::shown(board.openAnswer());
        state.answerOnBoard = board.answerShown();
    }
    // Adding the round start turns a caption back into a slot: after a start of 7, the button
    // reading 4 asks for the worth of slot 11.
    for (control::Name number : control::kNumbers)
        if (controls.isShown(number))
            state.remainingNumbers
                << withWorth(controls.caption(number),
                             board.worthOf(board.roundStart() +
                                           number_text::leadingValue(controls.caption(number))));
    state.nextStep = nextStep(controls);
    return state;
}

QString questionHeading(const ConsoleState& state)
{
    if (!state.questionOpen)
        return QStringLiteral("Вопрос не открыт");
    // A number can point past the end of the file: with 20 questions loaded, slot 21 gets this
    // heading.
    if (state.slot > state.kol)
        return QStringLiteral("Номер %1 — вопрос %2: в файле его нет, на табло пусто")
            .arg(state.number)
            .arg(state.slot);
    return QStringLiteral("Номер %1 — вопрос %2 из %3")
        .arg(state.number)
        .arg(state.slot)
        .arg(state.kol);
}

QString answerHeading(const ConsoleState& state)
{
    if (!state.questionOpen)
        return QStringLiteral("Ответ");
    return state.answerOnBoard ? QStringLiteral("Ответ — показан на табло")
                               : QStringLiteral("Ответ — на табло ещё не показан");
}

QString remaining(const QStringList& numbers)
{
    return QStringLiteral("Остались номера: ") +
           (numbers.isEmpty() ? QStringLiteral("нет") : numbers.join(QStringLiteral(", ")));
}
