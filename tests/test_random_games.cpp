// Thousands of random clicks, ticks, keys, undos and redos, checked after every one against a
// small model of the board written from the rules of play alone. Clicks go through the window
// at the place where the control is drawn, so a hidden or disabled button must swallow them;
// or through the host console, whose twin of the button must be enabled exactly when the
// board's is usable, and which must show the model's game too. Undo and redo are the host's
// keys on the board or the console's buttons. The model takes a judgment back by going back
// to its own copy of the board from just before it, not by replaying anything. The host's
// keys join in, in either window, held and pressed twice as well: a key is the click it
// stands for, or nothing.
#include "console_driver.h"
#include "designed_controls.h"
#include "game_driver.h"
#include "key_strokes.h"

#include "board/board_canvas.h"
#include "board/help_card.h"
#include "keys/key_router.h"
#include "questions/module1.h"

#include <QRandomGenerator>
#include <QtTest>

#include <array>
#include <iterator>
#include <memory>
#include <optional>

namespace {

enum Control {
    Number1,
    Number2,
    Number3,
    Number4,
    Number5,
    Number6,
    Number7,
    Answer,
    Team1,
    Team2,
    Wrong,
    NextRound,
    Totals,
    kControls
};

// The buttons of the model, in its order.
constexpr std::array<control::Name, kControls> kButtonNames = {
    control::number1,    control::number2,    control::number3,    control::number4,
    control::number5,    control::number6,    control::number7,    control::showAnswer,
    control::judgeTeam1, control::judgeTeam2, control::judgeWrong, control::nextRound,
    control::totals,
};

const control::Name kLabels[] = {control::roundNumber,     control::team1Score,
                                 control::team2Score,      control::questionStrip,
                                 control::answerStrip,     control::countdownFigure,
                                 control::wrongCount,      control::questionsOpened,
                                 control::questionsLoaded, control::greeting};

// What a key means to the host, by the rules of play.
enum class Meaning { Digit, Wrong, Forward, Back, Help, Escape, None };

struct ModelKey {
    const char* name; // in the tests' keyboard (key_strokes.h)
    Meaning meaning;
    int digit = -1;
};

// clang-format off
const ModelKey kKeys[] = {
    {"1", Meaning::Digit, 1}, {"2", Meaning::Digit, 2}, {"3", Meaning::Digit, 3},
    {"4", Meaning::Digit, 4}, {"5", Meaning::Digit, 5}, {"6", Meaning::Digit, 6},
    {"7", Meaning::Digit, 7}, {"8", Meaning::Digit, 8}, {"0", Meaning::Digit, 0},
    {"keypad 1", Meaning::Digit, 1}, {"keypad 2", Meaning::Digit, 2},
    {"keypad 5", Meaning::Digit, 5}, {"keypad 7", Meaning::Digit, 7},
    {"keypad 0", Meaning::Digit, 0}, {"keypad 3 off", Meaning::Digit, 3},
    {"keypad 6 off", Meaning::Digit, 6},
    {"Delete", Meaning::Wrong}, {"N", Meaning::Wrong}, {"ru Н", Meaning::Wrong},
    {"ru Т", Meaning::Wrong},
    {"Return", Meaning::Forward}, {"keypad Enter", Meaning::Forward},
    {"Page Down", Meaning::Forward}, {"Right", Meaning::Forward},
    {"Page Up", Meaning::Back}, {"Left", Meaning::Back},
    {"F1", Meaning::Help}, {"?", Meaning::Help}, {"ru ?", Meaning::Help},
    {"Escape", Meaning::Escape},
    {"A", Meaning::None}, {"Up", Meaning::None}, {"Tab", Meaning::None},
};
// clang-format on

// The board as the rules describe it.
struct Board {
    Board(int questions, const game_settings::Settings& host) : kol(questions), settings(host)
    {
        shown.fill(true);
        shown[Answer] = false;
        shown[Totals] = false;
        enabled.fill(false);
        for (int n = Number1; n <= Number7; ++n)
            enabled[n] = true;
        enabled[Answer] = true;
        enabled[Totals] = true;
        text[named(control::roundNumber)] = "1";
        text[named(control::team1Score)] = text[named(control::team2Score)] =
            text[named(control::wrongCount)] = "0";
        text[named(control::questionsLoaded)] = QString::number(kol);
    }

    QString question(int n) const { return n <= kol ? QStringLiteral("Q%1").arg(n) : ""; }
    QString answer(int n) const { return n <= kol ? QStringLiteral("A%1").arg(n) : ""; }
    void setNumbersEnabled(bool on)
    {
        for (int n = Number1; n <= Number7; ++n)
            enabled[n] = on;
    }

    bool usable(Control c) const { return shown[c] && enabled[c]; }

    // Whether the click did anything.
    bool click(Control c)
    {
        if (!shown[c] || !enabled[c])
            return false;
        if (c <= Number7) {
            ++opened;
            slot = round * 7 - 7 + (c - Number1 + 1);
            text[named(control::questionsOpened)] = QString::number(opened);
            text[named(control::questionStrip)] = question(slot);
            text[named(control::answerStrip)] = "";
            shown[c] = false;
            setNumbersEnabled(false);
            seconds = settings.countdownOf(slot);
            timer = true;
            added = 0;
        } else if (c == Answer) {
            text[named(control::answerStrip)] = answer(slot);
            shown[Answer] = false;
            enabled[Team1] = enabled[Team2] = enabled[Wrong] = true;
        } else if (c == Team1 || c == Team2 || c == Wrong) {
            int& counter = c == Team1 ? team1 : c == Team2 ? team2 : wrong;
            ++counter;
            // A team gets what the question is worth; a wrong answer counts one.
            int& shownCounter = c == Team1 ? points1 : c == Team2 ? points2 : wrong;
            if (c != Wrong)
                shownCounter += settings.pointsOf(slot);
            text[c == Team1   ? named(control::team1Score)
                 : c == Team2 ? named(control::team2Score)
                              : named(control::wrongCount)] = QString::number(shownCounter);
            enabled[Team1] = enabled[Team2] = enabled[Wrong] = false;
            setNumbersEnabled(true);
            if (opened < kol) {
                if ((team1 + team2 + wrong) % 7 == 0)
                    enabled[NextRound] = true;
            } else {
                enabled[NextRound] = false;
                setNumbersEnabled(false);
                text[named(control::questionStrip)] = text[named(control::answerStrip)] = "";
                shown[Totals] = true;
            }
        } else if (c == NextRound) {
            for (int n = Number1; n <= Number7; ++n)
                shown[n] = true;
            ++round;
            text[named(control::roundNumber)] = QString::number(round);
            text[named(control::questionStrip)] = text[named(control::answerStrip)] = "";
            enabled[NextRound] = false;
        } else if (c == Totals) {
            shown[Totals] = false;
            text[named(control::greeting)] = "ПОЗДРАВЛЯЕМ!";
            text[named(control::answerStrip)] =
                "Правила движения каждый должен знать, и без промедления их нужно выполнять!";
            const QString winner1 = settings.team1.isEmpty()
                                        ? QStringLiteral("№1")
                                        : QStringLiteral("«") + settings.team1 + "»";
            const QString winner2 = settings.team2.isEmpty()
                                        ? QStringLiteral("№2")
                                        : QStringLiteral("«") + settings.team2 + "»";
            if (points1 == points2)
                text[named(control::questionStrip)] = "Боевая ничья! Все молодцы!";
            else if (points1 > points2)
                text[named(control::questionStrip)] =
                    QStringLiteral("Результат- %1 : %2. Победила команда ")
                        .arg(points1)
                        .arg(points2) +
                    winner1;
            else
                text[named(control::questionStrip)] =
                    QStringLiteral("Результат:  %1 : %2. Победила команда ")
                        .arg(points2)
                        .arg(points1) +
                    winner2;
        }
        return true;
    }

    bool countdownOn() const { return timer || paused; }
    // The host's pause: a running countdown stops where it stands, a paused one runs on.
    bool pause()
    {
        if (!countdownOn())
            return false;
        paused = !paused;
        timer = !paused;
        return true;
    }
    // Ten seconds more, while the figure stays within two digits.
    bool moreTime()
    {
        if (!countdownOn() || settings.countdownOf(slot) + 10 * (added + 1) > 99)
            return false;
        seconds += 10;
        ++added;
        return true;
    }
    // A board rebuilt from its events: a countdown on starts again from its click, with the
    // time the host added since.
    void rebuilt()
    {
        if (!countdownOn())
            return;
        seconds = settings.countdownOf(slot) + 10 * added;
        text[named(control::countdownFigure)] = "";
    }

    void tick(QStringList& sounds)
    {
        if (!timer)
            return;
        --seconds;
        if (seconds >= 0) {
            text[named(control::countdownFigure)] = QString::number(seconds);
            sounds << "tik";
        } else {
            text[named(control::countdownFigure)] = "";
            sounds << "gong";
            shown[Answer] = true;
            timer = false;
        }
    }

    int kol;
    game_settings::Settings settings;
    // team1 and team2 count judgments; points1 and points2 are what the teams scored.
    int round = 1, opened = 0, slot = 0, team1 = 0, team2 = 0, wrong = 0, seconds = 0;
    int points1 = 0, points2 = 0;
    int added = 0; // the host's ten seconds added to this countdown
    bool timer = false, paused = false;
    std::array<bool, kControls> shown{};
    std::array<bool, kControls> enabled{};
    QMap<QString, QString> text;
};

bool isJudgment(Control c) { return c == Team1 || c == Team2 || c == Wrong; }

// The board with the host's undo and redo. Every judgment keeps a copy of the board from
// just before it; undo goes back to the last copy, redo forward to the board as it was when
// undone, until the host does something else. Nothing that was heard is heard again.
struct Model {
    Model(int questions, const game_settings::Settings& settings) : board(questions, settings) {}

    // A click on the board; with the help card open it lands on the card and closes it.
    void mouseClick(Control c)
    {
        if (helpOpen)
            helpOpen = false;
        else
            click(c);
    }

    // The control a key stands for now, if any.
    std::optional<Control> standsFor(const ModelKey& key, qint64 now) const
    {
        if (key.meaning == Meaning::Forward)
            for (Control step : {Answer, NextRound, Totals})
                if (board.usable(step))
                    return step;
        if (key.meaning == Meaning::Wrong && board.usable(Wrong))
            return Wrong;
        if (key.meaning != Meaning::Digit || now < digitsRestUntil)
            return std::nullopt;
        const std::optional<Control> judge = key.digit == 1   ? Team1
                                             : key.digit == 2 ? Team2
                                             : key.digit == 0 ? Wrong
                                                              : std::optional<Control>();
        if (judge && board.usable(*judge))
            return judge;
        if (key.digit >= 1 && key.digit <= 7 && board.usable(Control(Number1 + key.digit - 1)))
            return Control(Number1 + key.digit - 1);
        return std::nullopt;
    }

    // A key of the host's; the help card and the digits' rest after a judgment by key are the
    // host's keyboard's, not the board's, and undo leaves them as they are.
    void press(const ModelKey& key, qint64 now)
    {
        if (helpOpen) {
            if (key.meaning == Meaning::Help || key.meaning == Meaning::Escape)
                helpOpen = false;
            return;
        }
        if (key.meaning == Meaning::Help)
            helpOpen = true;
        if (key.meaning == Meaning::Back)
            undo();
        if (const std::optional<Control> c = standsFor(key, now)) {
            click(*c);
            if (isJudgment(*c))
                digitsRestUntil = now + 700;
        }
    }

    void click(Control c)
    {
        const Board before = board;
        if (!board.click(c))
            return;
        if (isJudgment(c))
            undoable.push_back(before);
        redoable.clear();
    }
    // The gong is an event of the game: what undo took back is gone for good after it.
    void tick()
    {
        const bool running = board.timer;
        board.tick(sounds);
        if (running && !board.timer)
            redoable.clear();
    }
    // The host's move on a countdown, taken back by undo as a judgment is.
    void countdownMove(bool pause)
    {
        const Board before = board;
        if (!(pause ? board.pause() : board.moreTime()))
            return;
        undoable.push_back(before);
        redoable.clear();
    }
    void undo()
    {
        if (undoable.empty())
            return;
        redoable.push_back(board);
        board = undoable.back();
        undoable.pop_back();
        board.rebuilt();
    }
    void redo()
    {
        if (redoable.empty())
            return;
        undoable.push_back(board);
        board = redoable.back();
        redoable.pop_back();
        // A countdown that ran when its judgment was taken back starts again from its click.
        board.rebuilt();
    }

    Board board;
    std::vector<Board> undoable, redoable;
    bool helpOpen = false;
    qint64 digitsRestUntil = 0;
    QStringList sounds;
};

// What the console must show of the model's board; empty when it does.
QString consoleMismatch(ConsoleDriver& console, const Board& model)
{
    QString wrong;
    for (int c = 0; c < kControls; ++c)
        if (console.enabled(kButtonNames[c]) != (model.shown[c] && model.enabled[c]))
            wrong += QStringLiteral(" console enabled: %1;").arg(named(kButtonNames[c]));
    const int judged = model.team1 + model.team2 + model.wrong; // judgments, not points
    const bool open = model.opened > judged;
    QStringList numbers;
    for (int n = Number1; n <= Number7; ++n)
        if (model.shown[n]) {
            const int number = n - Number1 + 1;
            // The console tells a question's worth before it is opened.
            const int worth = model.settings.pointsOf(model.round * 7 - 7 + number);
            numbers << (worth == 1 ? QString::number(number)
                                   : QStringLiteral("%1 (%2 %3)")
                                         .arg(number)
                                         .arg(worth)
                                         .arg(worth < 5 ? "балла" : "баллов"));
        }
    const QString team1 =
        model.settings.team1.isEmpty() ? QStringLiteral("1 КОМАНДА") : model.settings.team1;
    const QString team2 =
        model.settings.team2.isEmpty() ? QStringLiteral("2 КОМАНДА") : model.settings.team2;
    const QString countdown = model.text.value(named(control::countdownFigure));
    for (const char* move : {"pause", "more time"})
        if (console.enabled(move) != model.countdownOn())
            wrong += QStringLiteral(" console enabled: %1;").arg(move);
    const std::pair<const char*, QString> expected[] = {
        {"round", "ТУР " + model.text.value(named(control::roundNumber))},
        {"judged", QStringLiteral("Оценено %1 из %2").arg(judged).arg(model.kol)},
        {"team1", team1 + ": " + model.text.value(named(control::team1Score))},
        {"team2", team2 + ": " + model.text.value(named(control::team2Score))},
        {"wrong", "НЕВЕРНО: " + model.text.value(named(control::wrongCount))},
        {"countdown", "Отсчёт: " + (countdown.isEmpty() ? "—" : countdown)},
        {"question", open ? model.question(model.slot) : ""},
        {"answer", open ? model.answer(model.slot) : ""},
        {"remaining", "Остались номера: " + (numbers.isEmpty() ? "нет" : numbers.join(", "))},
    };
    for (const auto& [name, text] : expected)
        if (console.text(name) != text)
            wrong += QStringLiteral(" console %1: %2 vs %3;").arg(name, console.text(name), text);
    return wrong;
}

} // namespace

// The board with its session and its console beside the model, each event done to both, the
// board checked against the model after every one.
class Table {
  public:
    Table(int questions, const QString& journals, bool withKeys,
          const game_settings::Settings& settings)
        : game_(questions, journals),
          console_(
              game_.form(),
              {[this] { game_.session().undo(); }, [this] { game_.session().redo(); },
               [this] { return game_.session().canUndo(); },
               [this] { return game_.session().canRedo(); },
               [this] { return game_.session().journalFault(); },
               [this] { game_.session().pauseCountdown(); },
               [this] { game_.session().addCountdownTime(); },
               [this](int team, const QString& name) { game_.session().nameTeam(team, name); }}),
          model_(questions, settings)
    {
        game_.session().onChanged([this] { console_.console().refresh(); });
        // Ticks are delivered by the test, never by the clock.
        game_.timer()->setInterval(24 * 3600 * 1000);
        if (!withKeys)
            return;
        keys_ = std::make_unique<KeyRouter>(game_.form().controls());
        keys_->install(boardWindow());
        keys_->install(&console_.console());
        keys_->setClock([this] { return now_; });
        keys_->setUndo([this] { game_.session().undo(); });
    }

    BoardWindow* boardWindow() { return game_.form().controls().window(); }
    Form1& form() { return game_.form(); }

    QString tick()
    {
        game_.tick();
        model_.tick();
        return QStringLiteral("tick");
    }

    QString click(Control c)
    {
        QWidget* board = boardWindow()->centralWidget();
        const QPoint centre =
            board->mapTo(board->window(), designed(kButtonNames[c].spelling()).rect.center());
        QTest::mouseClick(boardWindow()->windowHandle(), Qt::LeftButton, Qt::NoModifier, centre);
        model_.mouseClick(c);
        return QStringLiteral("click on %1").arg(named(kButtonNames[c]));
    }

    QString consoleClick(Control c)
    {
        console_.click(kButtonNames[c]);
        model_.click(c);
        return QStringLiteral("console click on %1").arg(named(kButtonNames[c]));
    }

    // The console's pause (and run on), or its ten seconds more.
    QString countdownMove(bool pause)
    {
        console_.click(pause ? "pause" : "more time");
        model_.countdownMove(pause);
        return pause ? QStringLiteral("console pause") : QStringLiteral("console +10 s");
    }

    // Ctrl+Z on the board, or the console's undo.
    QString undo(bool byKey)
    {
        if (byKey)
            boardShortcut(Qt::Key_Z, Qt::ControlModifier);
        else
            console_.click("undo");
        model_.undo();
        return byKey ? QStringLiteral("Ctrl+Z") : QStringLiteral("console undo");
    }

    // Ctrl+Y (way 0) or Ctrl+Shift+Z (1) on the board, or the console's redo (2).
    QString redo(int way)
    {
        if (way == 0)
            boardShortcut(Qt::Key_Y, Qt::ControlModifier);
        else if (way == 1)
            boardShortcut(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        else
            console_.click("redo");
        model_.redo();
        return way == 0   ? QStringLiteral("Ctrl+Y")
               : way == 1 ? QStringLiteral("Ctrl+Shift+Z")
                          : QStringLiteral("console redo");
    }

    // The key pressed once, held (with auto-repeats) or twice in quick succession, in the
    // board's window or the console's.
    QString press(const ModelKey& key, bool onConsole, int repeats, bool twice, int gapMs)
    {
        QWidget* window = onConsole ? static_cast<QWidget*>(&console_.console()) : boardWindow();
        pressKey(window, keyNamed(key.name), repeats);
        model_.press(key, now_);
        if (twice) {
            now_ += gapMs;
            pressKey(window, keyNamed(key.name));
            model_.press(key, now_);
        }
        return QStringLiteral("key %1%2%3 on the %4")
            .arg(QString::fromUtf8(key.name), repeats ? QStringLiteral(" held") : QString(),
                 twice ? QStringLiteral(" twice") : QString(),
                 onConsole ? QStringLiteral("console") : QStringLiteral("board"));
    }

    void wait(int ms) { now_ += ms; }

    void check(const QByteArray& where)
    {
        const Board& expected = model_.board;
        for (int c = 0; c < kControls; ++c) {
            QVERIFY2(game_.shown(kButtonNames[c]) == expected.shown[c],
                     (where + " shown: " + kButtonNames[c].spelling()).constData());
            QVERIFY2(game_.enabled(kButtonNames[c]) == expected.enabled[c],
                     (where + " enabled: " + kButtonNames[c].spelling()).constData());
        }
        for (control::Name label : kLabels)
            QVERIFY2(game_.text(label) == expected.text.value(named(label)),
                     (where + " " + label.spelling() + ": " + game_.text(label).toUtf8() + " vs " +
                      expected.text.value(named(label)).toUtf8())
                         .constData());
        QVERIFY2(game_.timerRunning() == expected.timer, (where + " timer").constData());
        QVERIFY2(game_.played() == model_.sounds, (where + " sounds").constData());
        const QString mismatch = consoleMismatch(console_, expected);
        QVERIFY2(mismatch.isEmpty(), (where + mismatch.toUtf8()).constData());
        GameSession& session = game_.session();
        QVERIFY2(session.canUndo() == !model_.undoable.empty(), (where + " undo").constData());
        QVERIFY2(session.canRedo() == !model_.redoable.empty(), (where + " redo").constData());
        QVERIFY2(console_.enabled("undo") == session.canUndo(),
                 (where + " console undo").constData());
        QVERIFY2(console_.enabled("redo") == session.canRedo(),
                 (where + " console redo").constData());
        const QString team1 = expected.settings.team1, team2 = expected.settings.team2;
        QVERIFY2(game_.form().controls().caption(control::judgeTeam1) ==
                     (team1.isEmpty() ? QStringLiteral("1 КОМАНДА") : team1),
                 (where + " team 1's name").constData());
        QVERIFY2(game_.form().controls().caption(control::judgeTeam2) ==
                     (team2.isEmpty() ? QStringLiteral("2 КОМАНДА") : team2),
                 (where + " team 2's name").constData());
        if (keys_)
            QVERIFY2(keys_->helpCard().isOpen() == model_.helpOpen,
                     (where + " help card").constData());
    }

  private:
    // A shortcut of the board's window: it must be the active one.
    void boardShortcut(Qt::Key key, Qt::KeyboardModifiers modifiers)
    {
        QWindow* window = boardWindow()->windowHandle();
        window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(window));
        QTest::keyClick(window, key, modifiers);
    }

    GameDriver game_;
    ConsoleDriver console_;
    Model model_;
    std::unique_ptr<KeyRouter> keys_;
    qint64 now_ = 0;
};

// Three questions in four name a picture, every other answer a drawing, question 2 a picture
// that is not there.
void namePictures(int questions, const QTemporaryDir& dir)
{
    QImage blocks(64, 32, QImage::Format_RGB32);
    blocks.fill(Qt::red);
    blocks.save(dir.filePath("blocks.png"));
    writeFile(dir.filePath("drawing.svg"), "<svg xmlns='http://www.w3.org/2000/svg' width='10' "
                                           "height='10'><rect width='10' height='10'/></svg>");
    Модуль1::pictures.folder = dir.path();
    for (int n = 1; n <= questions; ++n) {
        if (n % 4 != 0)
            Модуль1::pictures.set(PictureSide::Question, n, QStringLiteral("blocks.png"));
        if (n % 2 == 0)
            Модуль1::pictures.set(PictureSide::Answer, n, QStringLiteral("drawing.svg"));
    }
    if (questions >= 2)
        Модуль1::pictures.set(PictureSide::Question, 2, QStringLiteral("nowhere.png"));
}

class RandomGamesTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { prepareApplication(); }
    void boardFollowsTheRulesWhateverTheHostDoes_data();
    void boardFollowsTheRulesWhateverTheHostDoes();
};

void RandomGamesTest::boardFollowsTheRulesWhateverTheHostDoes_data()
{
    // clang-format off
    QTest::addColumn<int>("questions");
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<bool>("withKeys");
    QTest::addColumn<bool>("withPictures");
    QTest::addColumn<bool>("withSettings");
    for (const bool withKeys : {false, true})
        for (const int questions : {0, 1, 6, 7, 8, 10, 14, 15, 22, 100})
            for (const quint32 seed : {1u, 2u, 3u})
                QTest::addRow("%s, %d questions, seed %u", withKeys ? "clicks and keys" : "clicks",
                              questions, seed) << questions << seed << withKeys << false << false;
    // Pictures named in some questions and answers, one of them missing: the game is the same.
    for (const int questions : {8, 22, 100})
        QTest::addRow("clicks and keys, %d questions with pictures", questions)
            << questions << 4u << true << true << false;
    // The host's own game: names, countdowns of the game and of questions, points.
    for (const int questions : {7, 10, 22, 100})
        for (const quint32 seed : {5u, 6u})
            QTest::addRow("clicks and keys, %d questions, the host's settings, seed %u", questions,
                          seed) << questions << seed << true << false << true;
    // clang-format on
}

void RandomGamesTest::boardFollowsTheRulesWhateverTheHostDoes()
{
    QFETCH(int, questions);
    QFETCH(quint32, seed);
    QFETCH(bool, withKeys);
    QFETCH(bool, withPictures);
    QFETCH(bool, withSettings);

    // The journals are written as in play, to a folder in memory where one is at hand: this
    // test is about the board, not the disk.
    const QString memory = QStringLiteral("/dev/shm");
    QTemporaryDir journals(QFileInfo(memory).isWritable()
                               ? memory + "/triviada-test-XXXXXX"
                               : QDir::tempPath() + "/triviada-test-XXXXXX");
    QVERIFY(journals.isValid());
    game_settings::Settings settings;
    if (withSettings) {
        settings.team1 = QStringLiteral("Зебра");
        settings.team2 = QStringLiteral("Полосатые и пятнистые жирафы");
        settings.countdown = 7 + int(seed);
        settings.questionCountdown = {{2, 5}, {3, 15}, {9, 60}};
        settings.questionPoints = {{1, 2}, {3, 9}, {7, 3}, {8, 2}, {12, 5}};
    }
    // The board reads the game's settings where start-up puts them.
    Модуль1::settings = settings;
    const auto plainAgain = qScopeGuard([] { Модуль1::settings = {}; });
    Table table(questions, journals.path(), withKeys, settings);
    QVERIFY(QTest::qWaitForWindowExposed(table.boardWindow()));
    QTemporaryDir pictures;
    if (withPictures)
        namePictures(questions, pictures);

    QRandomGenerator random(seed + 1000u * quint32(questions) + (withKeys ? 7u : 0u));
    const int events = questions >= 100 ? 5000 : 1200;
    int picturesShown = 0;
    // Of a hundred events: 30 ticks, 5 undos, 4 redos, then board clicks and console clicks;
    // with keys, 25 of the clicks give way to keys.
    const int boardClicks = withKeys ? 58 : 70, consoleClicks = withKeys ? 75 : 100;
    for (int event = 0; event < events; ++event) {
        QString what;
        const int kind = random.bounded(100);
        // Up to 0.4 s between events, so a digit comes now during its rest after a judgment
        // by key, now after it.
        if (withKeys)
            table.wait(random.bounded(400));
        if (kind < 30) {
            what = table.tick();
        } else if (kind < 35) {
            what = table.undo(random.bounded(2) == 0);
        } else if (kind < 39) {
            what = table.redo(random.bounded(3));
        } else if (withSettings && kind < 45) {
            what = table.countdownMove(random.bounded(2) == 0);
        } else if (kind < boardClicks) {
            what = table.click(Control(random.bounded(int(kControls))));
        } else if (kind < consoleClicks) {
            what = table.consoleClick(Control(random.bounded(int(kControls))));
        } else {
            const ModelKey& key = kKeys[random.bounded(int(std::size(kKeys)))];
            const bool onConsole = random.bounded(2) == 1;
            const int how = random.bounded(6);
            what = table.press(key, onConsole, how == 0 ? 1 + random.bounded(4) : 0, how == 1,
                               random.bounded(150));
        }
        table.check(QStringLiteral("after event %1 (%2)").arg(event).arg(what).toUtf8());
        if (QTest::currentTestFailed())
            return;
        if (withPictures) {
            // A picture is on the board only while a question is open.
            QCoreApplication::processEvents();
            const bool picture = table.boardWindow()->canvas()->showsQuestionPicture();
            QVERIFY2(
                !picture || table.form().questionOpen(),
                qPrintable(QStringLiteral("a picture after event %1 (%2)").arg(event).arg(what)));
            picturesShown += picture;
        }
    }
    // Pictures were shown at all.
    QVERIFY(!withPictures || questions < 3 || picturesShown > 0);
}

QTEST_MAIN(RandomGamesTest)
#include "test_random_games.moc"
