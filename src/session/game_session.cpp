#include "session/game_session.h"

#include "board/board_window.h"
#include "board/form1.h"
#include "journal/journal_stop.h"
#include "questions/module1.h"
#include "session/replay.h"
#include "session/switchable_sound.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMetaObject>

namespace {

// What the notice calls a step taken back or put back: the caption of its button, or the
// host's move on the countdown.
QString stepCaption(const BoardControls& controls, const QByteArray& step)
{
    if (control::countdownPause.is(step.constData()))
        return QStringLiteral("пауза отсчёта");
    if (control::countdownMore.is(step.constData()))
        return QStringLiteral("+10 с к отсчёту");
    return controls.caption(*control::find(step.constData()));
}

} // namespace

GameSession::GameSession(Form1& board, SwitchableSound& sound, JournalFolder folder,
                         journal::QuestionFile questions, Warn warn)
    : board_(board), sound_(sound), folder_(std::move(folder)), questions_(std::move(questions)),
      warn_(std::move(warn)), notice_(board.controls().window()->canvas())
{
    board_.controls().onHandled([this](control::Name name) { handled(name); });
}

GameSession::~GameSession() = default;

QString GameSession::journalPath() const { return writer_ ? writer_->path() : QString(); }

void GameSession::onChanged(std::function<void()> observer)
{
    observers_.push_back(std::move(observer));
}

void GameSession::changed()
{
    for (const auto& observer : observers_)
        observer();
}

// The journal is made at the game's first event, so that a board opened and closed again
// leaves no journal behind and pushes no older game out of the folder. It keeps the settings
// the board plays with, so that the game carried on is the game begun.
void GameSession::write(const QByteArray& line)
{
    if (!writer_) {
        journal::settleDigest(questions_);
        const QDateTime now = QDateTime::currentDateTimeUtc();
        // The folder is pruned by the writer, once the new journal is there to count.
        const JournalFolder folder = folder_;
        writer_ = std::make_unique<JournalWriter>(
            folder_.newJournal(now, QCoreApplication::applicationPid()),
            journal::openingLines({now, questions_, Модуль1::settings}), failureOnThisThread(),
            [folder] { folder.prune(); });
    }
    writer_->append(line);
}

bool GameSession::settleJournal(JournalWriter::Wait most) const
{
    return !writer_ || writer_->settle(most);
}

JournalWriter::Warn GameSession::failureOnThisThread()
{
    return [this](const QString& reason) {
        QMetaObject::invokeMethod(
            &failures_, [this, reason] { journalFailed(reason); }, Qt::QueuedConnection);
    };
}

void GameSession::journalFailed(const QString& reason)
{
    journalFault_ = reason;
    warn_(QStringLiteral("журнал игры не удаётся записать (%1: %2); эта игра не будет сохранена "
                         "дальше этого места.")
              .arg(journalPath(), reason));
    notice_.show(QStringLiteral("Игра не сохраняется: ") + reason, kJournalNoticeMs);
    changed();
}

QByteArray GameSession::resultLine() const
{
    journal::Result result;
    result.score = board_.judgments();
    result.finished = QDateTime::currentDateTimeUtc();
    result.line = board_.controls().caption(control::questionStrip);
    return journal::resultLine(result);
}

void GameSession::noteBuzz(int team, int place) { write(journal::buzzLine(team, place)); }

void GameSession::handled(control::Name name)
{
    const QByteArray control(name.spelling());
    if (!Timeline::isStep(control))
        return;
    // Of the countdown's ticks only the last, the gong, is an event of the game.
    if (name == control::countdown && board_.controls().timerRunning())
        return;
    timeline_.add(control);
    QByteArray lines = journal::stepLine(control);
    if (name == control::totals)
        lines += resultLine();
    write(lines);
    changed();
}

// The board rebuilt after an undo or a redo of `judgment`, written to the journal as `line`.
// The focus stays on its button where that button can still be pressed.
bool GameSession::rebuild(const QByteArray& judgment, const QByteArray& line, const QString& what)
{
    if (judgment.isEmpty())
        return false;
    write(line);
    QWidget* focus = QApplication::focusWidget();
    const QString fault = replay(board_, sound_, timeline_.steps());
    if (!fault.isEmpty())
        qFatal("the game's own events do not replay: %s", qPrintable(fault));
    if (focus && focus->isVisible() && focus->isEnabled())
        focus->setFocus();
    notice_.show(what + stepCaption(board_.controls(), judgment));
    changed();
    return true;
}

bool GameSession::countdownMove(control::Name move, bool done)
{
    if (!done)
        return false;
    const QByteArray step(move.spelling());
    timeline_.add(step);
    write(journal::stepLine(step));
    changed();
    return true;
}

bool GameSession::nameTeam(int team, const QString& name)
{
    if (!board_.nameTeam(team, name))
        return false;
    const QByteArray step = Timeline::namingStep(team, name.trimmed());
    timeline_.add(step);
    write(journal::stepLine(step));
    changed();
    return true;
}

bool GameSession::pauseCountdown()
{
    return countdownMove(control::countdownPause, board_.pauseCountdown());
}

bool GameSession::addCountdownTime()
{
    return countdownMove(control::countdownMore, board_.addCountdownTime());
}

bool GameSession::undo()
{
    return rebuild(timeline_.undo(), journal::undoLine(), QStringLiteral("Отменено: "));
}

bool GameSession::redo()
{
    return rebuild(timeline_.redo(), journal::redoLine(), QStringLiteral("Возвращено: "));
}

QString GameSession::resume(const QString& path, const journal::Contents& contents,
                            journal::HeldJournal held)
{
    if (!held.isOpen()) {
        auto taken = journal::holdJournal(path);
        if (const QString* refusal = std::get_if<QString>(&taken))
            return *refusal;
        held = std::move(std::get<journal::HeldJournal>(taken));
    }
    // The settings the game began with, whatever the file beside the questions says now; a
    // journal from before they were kept plays with the file's.
    if (contents.game.settings)
        Модуль1::settings = *contents.game.settings;
    const QString fault = replay(board_, sound_, contents.timeline.steps());
    if (!fault.isEmpty()) {
        board_.restart();
        return fault;
    }
    timeline_ = contents.timeline;
    if (const std::optional<QDateTime> saved = journal::stoppedEarly(path)) {
        // Said once: from here on the journal is whole again, as far as the board goes.
        const QString when = journal::savedAtText(*saved);
        warn_(QStringLiteral("журнал игры %1 остановился раньше игры: она вернётся только до "
                             "последнего сохранённого действия, записанного %2.")
                  .arg(path, when));
        notice_.show(QStringLiteral("Игра восстановлена до сохранённого %1").arg(when),
                     kJournalNoticeMs);
        journal::clearStopped(path);
    }
    writer_ = std::make_unique<JournalWriter>(path, std::move(held), contents.wholeBytes,
                                              failureOnThisThread());
    changed();
    return {};
}
