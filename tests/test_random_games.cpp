// Thousands of random clicks, ticks, undos and redos, checked after every one against a small
// model of the board written from the rules of play alone. Clicks go through the window at
// the place where the control is drawn, so a hidden or disabled button must swallow them; or
// through the host console, whose twin of the button must be enabled exactly when the board's
// is usable, and which must show the model's game too. Undo and redo are the host's keys on
// the board or the console's buttons. The model takes a judgment back by going back to its
// own copy of the board from just before it, not by replaying anything.
#include "console_driver.h"
#include "designed_controls.h"
#include "game_driver.h"

#include <QRandomGenerator>
#include <QtTest>

#include <array>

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
constexpr std::array<const char*, kControls> kButtonNames = {
    "Command1", "Command2", "Command3", "Command4",  "Command5", "Command6",  "Command11",
    "Vyvod",    "Command7", "Command8", "Command12", "Command9", "Command10",
};

const char* const kLabels[] = {"Label2", "Label3", "Label4",  "Label5",  "Label6",
                               "Label7", "Label8", "Label10", "Label11", "Label12"};

// The board as the rules describe it.
struct Board {
    explicit Board(int questions) : kol(questions)
    {
        shown.fill(true);
        shown[Answer] = false;
        shown[Totals] = false;
        enabled.fill(false);
        for (int n = Number1; n <= Number7; ++n)
            enabled[n] = true;
        enabled[Answer] = true;
        enabled[Totals] = true;
        text["Label2"] = "1";
        text["Label3"] = text["Label4"] = text["Label8"] = "0";
        text["Label11"] = QString::number(kol);
    }

    QString question(int n) const { return n <= kol ? QStringLiteral("Q%1").arg(n) : ""; }
    QString answer(int n) const { return n <= kol ? QStringLiteral("A%1").arg(n) : ""; }
    void setNumbersEnabled(bool on)
    {
        for (int n = Number1; n <= Number7; ++n)
            enabled[n] = on;
    }

    // Whether the click did anything.
    bool click(Control c)
    {
        if (!shown[c] || !enabled[c])
            return false;
        if (c <= Number7) {
            ++opened;
            slot = round * 7 - 7 + (c - Number1 + 1);
            text["Label10"] = QString::number(opened);
            text["Label5"] = question(slot);
            text["Label6"] = "";
            shown[c] = false;
            setNumbersEnabled(false);
            seconds = 5;
            timer = true;
        } else if (c == Answer) {
            text["Label6"] = answer(slot);
            shown[Answer] = false;
            enabled[Team1] = enabled[Team2] = enabled[Wrong] = true;
        } else if (c == Team1 || c == Team2 || c == Wrong) {
            int& counter = c == Team1 ? team1 : c == Team2 ? team2 : wrong;
            ++counter;
            text[c == Team1   ? "Label3"
                 : c == Team2 ? "Label4"
                              : "Label8"] = QString::number(counter);
            enabled[Team1] = enabled[Team2] = enabled[Wrong] = false;
            setNumbersEnabled(true);
            if (opened < kol) {
                if ((team1 + team2 + wrong) % 7 == 0)
                    enabled[NextRound] = true;
            } else {
                enabled[NextRound] = false;
                setNumbersEnabled(false);
                text["Label5"] = text["Label6"] = "";
                shown[Totals] = true;
            }
        } else if (c == NextRound) {
            for (int n = Number1; n <= Number7; ++n)
                shown[n] = true;
            ++round;
            text["Label2"] = QString::number(round);
            text["Label5"] = text["Label6"] = "";
            enabled[NextRound] = false;
        } else if (c == Totals) {
            shown[Totals] = false;
            text["Label12"] = "ПОЗДРАВЛЯЕМ!";
            text["Label6"] =
                "Правила движения каждый должен знать, и без промедления их нужно выполнять!";
            if (team1 == team2)
                text["Label5"] = "Боевая ничья! Все молодцы!";
            else if (team1 > team2)
                text["Label5"] =
                    QStringLiteral("Результат- %1 : %2. Победила команда №1").arg(team1).arg(team2);
            else
                text["Label5"] = QStringLiteral("Результат:  %1 : %2. Победила команда №2")
                                     .arg(team2)
                                     .arg(team1);
        }
        return true;
    }

    void tick(QStringList& sounds)
    {
        if (!timer)
            return;
        --seconds;
        if (seconds >= 0) {
            text["Label7"] = QString::number(seconds);
            sounds << "tik";
        } else {
            text["Label7"] = "";
            sounds << "gong";
            shown[Answer] = true;
            timer = false;
        }
    }

    int kol;
    int round = 1, opened = 0, slot = 0, team1 = 0, team2 = 0, wrong = 0, seconds = 0;
    bool timer = false;
    std::array<bool, kControls> shown{};
    std::array<bool, kControls> enabled{};
    QMap<QString, QString> text;
};

bool isJudgment(Control c) { return c == Team1 || c == Team2 || c == Wrong; }

// The board with the host's undo and redo. Every judgment keeps a copy of the board from
// just before it; undo goes back to the last copy, redo forward to the board as it was when
// undone, until the host does something else. Nothing that was heard is heard again.
struct Model {
    explicit Model(int questions) : board(questions) {}

    void click(Control c)
    {
        const Board before = board;
        if (!board.click(c))
            return;
        if (isJudgment(c))
            undoable.push_back(before);
        redoable.clear();
    }
    void tick() { board.tick(sounds); }
    void undo()
    {
        if (undoable.empty())
            return;
        redoable.push_back(board);
        board = undoable.back();
        undoable.pop_back();
    }
    void redo()
    {
        if (redoable.empty())
            return;
        undoable.push_back(board);
        board = redoable.back();
        redoable.pop_back();
        // A countdown that ran when its judgment was taken back starts again from its click.
        if (board.timer) {
            board.seconds = 5;
            board.text["Label7"] = "";
        }
    }

    Board board;
    std::vector<Board> undoable, redoable;
    QStringList sounds;
};

// What the console must show of the model's board; empty when it does.
QString consoleMismatch(ConsoleDriver& console, const Board& model)
{
    QString wrong;
    for (int c = 0; c < kControls; ++c)
        if (console.enabled(kButtonNames[c]) != (model.shown[c] && model.enabled[c]))
            wrong += QStringLiteral(" console enabled: %1;").arg(kButtonNames[c]);
    const int judged = model.team1 + model.team2 + model.wrong;
    const bool open = model.opened > judged;
    QStringList numbers;
    for (int n = Number1; n <= Number7; ++n)
        if (model.shown[n])
            numbers << QString::number(n - Number1 + 1);
    const QString countdown = model.text.value("Label7");
    const std::pair<const char*, QString> expected[] = {
        {"round", "ТУР " + model.text.value("Label2")},
        {"judged", QStringLiteral("Оценено %1 из %2").arg(judged).arg(model.kol)},
        {"team1", "1 КОМАНДА: " + model.text.value("Label3")},
        {"team2", "2 КОМАНДА: " + model.text.value("Label4")},
        {"wrong", "НЕВЕРНО: " + model.text.value("Label8")},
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

class RandomGamesTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { prepareApplication(); }
    void boardFollowsTheRulesWhateverIsClicked_data();
    void boardFollowsTheRulesWhateverIsClicked();
};

void RandomGamesTest::boardFollowsTheRulesWhateverIsClicked_data()
{
    // clang-format off
    QTest::addColumn<int>("questions");
    QTest::addColumn<quint32>("seed");
    for (const int questions : {0, 1, 6, 7, 8, 10, 14, 15, 22, 100})
        for (const quint32 seed : {1u, 2u, 3u})
            QTest::addRow("%d questions, seed %u", questions, seed) << questions << seed;
    // clang-format on
}

void RandomGamesTest::boardFollowsTheRulesWhateverIsClicked()
{
    QFETCH(int, questions);
    QFETCH(quint32, seed);

    // The journals are written as in play, to a folder in memory where one is at hand: this
    // test is about the board, not the disk.
    const QString memory = QStringLiteral("/dev/shm");
    QTemporaryDir journals(QFileInfo(memory).isWritable()
                               ? memory + "/triviada-test-XXXXXX"
                               : QDir::tempPath() + "/triviada-test-XXXXXX");
    QVERIFY(journals.isValid());
    GameDriver game(questions, journals.path());
    Model model(questions);
    // Ticks are delivered by the test, never by the clock.
    game.timer()->setInterval(24 * 3600 * 1000);
    QWindow* window = game.form().controls().window()->windowHandle();
    QWidget* board = game.form().controls().window()->centralWidget();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    GameSession& session = game.session();
    ConsoleDriver console(game.form(),
                          {[&] { session.undo(); }, [&] { session.redo(); },
                           [&] { return session.canUndo(); }, [&] { return session.canRedo(); }});
    session.onChanged([&] { console.console().refresh(); });
    // The keys go to the board's window, which the console's showing may have left inactive.
    const auto keys = [&](Qt::Key key, Qt::KeyboardModifiers modifiers) {
        window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(window));
        QTest::keyClick(window, key, modifiers);
    };

    QRandomGenerator random(seed + 1000u * quint32(questions));
    const int events = questions >= 100 ? 5000 : 1200;
    for (int event = 0; event < events; ++event) {
        QString what;
        const int kind = random.bounded(100);
        if (kind < 30) {
            what = "tick";
            game.tick();
            model.tick();
        } else if (kind < 35) {
            const bool key = random.bounded(2) == 0;
            what = key ? "Ctrl+Z" : "console undo";
            if (key)
                keys(Qt::Key_Z, Qt::ControlModifier);
            else
                console.click("undo");
            model.undo();
        } else if (kind < 39) {
            const int way = random.bounded(3);
            what = way == 0 ? "Ctrl+Y" : way == 1 ? "Ctrl+Shift+Z" : "console redo";
            if (way == 0)
                keys(Qt::Key_Y, Qt::ControlModifier);
            else if (way == 1)
                keys(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
            else
                console.click("redo");
            model.redo();
        } else if (kind < 70) {
            const auto c = Control(random.bounded(int(kControls)));
            what = QStringLiteral("click on %1").arg(kButtonNames[c]);
            const QPoint centre =
                board->mapTo(board->window(), designed(kButtonNames[c]).rect.center());
            QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre);
            model.click(c);
        } else {
            const auto c = Control(random.bounded(int(kControls)));
            what = QStringLiteral("console click on %1").arg(kButtonNames[c]);
            console.click(kButtonNames[c]);
            model.click(c);
        }
        const QByteArray where =
            QStringLiteral("after event %1 (%2)").arg(event).arg(what).toUtf8();
        const Board& expected = model.board;
        for (int c = 0; c < kControls; ++c) {
            QVERIFY2(game.shown(kButtonNames[c]) == expected.shown[c],
                     (where + " shown: " + kButtonNames[c]).constData());
            QVERIFY2(game.enabled(kButtonNames[c]) == expected.enabled[c],
                     (where + " enabled: " + kButtonNames[c]).constData());
        }
        for (const char* label : kLabels)
            QVERIFY2(game.text(label) == expected.text.value(label),
                     (where + " " + label + ": " + game.text(label).toUtf8() + " vs " +
                      expected.text.value(label).toUtf8())
                         .constData());
        QVERIFY2(game.timerRunning() == expected.timer, (where + " timer").constData());
        QVERIFY2(game.played() == model.sounds, (where + " sounds").constData());
        const QString mismatch = consoleMismatch(console, expected);
        QVERIFY2(mismatch.isEmpty(), (where + mismatch.toUtf8()).constData());
        QVERIFY2(session.canUndo() == !model.undoable.empty(), (where + " undo").constData());
        QVERIFY2(session.canRedo() == !model.redoable.empty(), (where + " redo").constData());
        QVERIFY2(console.enabled("undo") == session.canUndo(),
                 (where + " console undo").constData());
        QVERIFY2(console.enabled("redo") == session.canRedo(),
                 (where + " console redo").constData());
    }
}

QTEST_MAIN(RandomGamesTest)
#include "test_random_games.moc"
