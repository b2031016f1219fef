// Thousands of random clicks, ticks, keys, undos and redos, checked after every one against a
// small model of the board written from the rules of play alone. Clicks go through the window
// at the place where the control is drawn, so a hidden or disabled button must swallow them;
// or through the host console, whose twin of the button must be enabled exactly when the
// board's is usable, and which must show the model's game too. Undo and redo are the host's
// keys on the board or the console's buttons. The model takes a judgment back by going back
// to its own copy of the board from just before it, not by replaying anything. The host's
// keys join in, in either window, held and pressed twice as well: a key is the click it
// stands for, or nothing.
#include "board_model.h"
#include "console_driver.h"
#include "designed_controls.h"
#include "game_driver.h"
#include "key_strokes.h"

#include "board/board_canvas.h"
#include "board/help_card.h"
#include "journal/journal.h"
#include "keys/key_router.h"
#include "questions/module1.h"

#include <QRandomGenerator>
#include <QtTest>

#include <array>
#include <iterator>
#include <memory>
#include <optional>

using namespace board_model;

namespace {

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

// What the judge buttons must say of the model's teams; empty when they do.
QString namesMismatch(Form1& board, const Board& model)
{
    QString wrong;
    const QString team1 = model.settings.team1, team2 = model.settings.team2;
    if (board.controls().caption(control::judgeTeam1) !=
        (team1.isEmpty() ? QStringLiteral("1 КОМАНДА") : team1))
        wrong += QStringLiteral(" team 1's name;");
    if (board.controls().caption(control::judgeTeam2) !=
        (team2.isEmpty() ? QStringLiteral("2 КОМАНДА") : team2))
        wrong += QStringLiteral(" team 2's name;");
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
        const QString board = boardMismatch(game_, model_);
        QVERIFY2(board.isEmpty(), (where + board.toUtf8()).constData());
        const QString mismatch = consoleMismatch(console_, expected);
        QVERIFY2(mismatch.isEmpty(), (where + mismatch.toUtf8()).constData());
        GameSession& session = game_.session();
        QVERIFY2(console_.enabled("undo") == session.canUndo(),
                 (where + " console undo").constData());
        QVERIFY2(console_.enabled("redo") == session.canRedo(),
                 (where + " console redo").constData());
        const QString names = namesMismatch(game_.form(), expected);
        QVERIFY2(names.isEmpty(), (where + names.toUtf8()).constData());
        if (keys_)
            QVERIFY2(keys_->helpCard().isOpen() == model_.helpOpen,
                     (where + " help card").constData());
    }

    // The game carried on from (a copy of) its journal by a board started anew, after the
    // settings file was changed to the board's own game: the board is the model's, but for
    // the sounds, which a game carried on does not play again. A countdown on is let run out
    // first: carried on, it would start again.
    void checkResumed(int questions, const QString& journals)
    {
        for (int ticks = 0; ticks < 1000 && form().countdownOn(); ++ticks) {
            if (form().countdownPaused())
                countdownMove(true);
            tick();
        }
        const QString path = game_.session().journalPath();
        if (path.isEmpty())
            return; // not one event: no journal
        QVERIFY(game_.session().settleJournal(std::chrono::seconds(10)));
        const QString copy = path + QStringLiteral(".copy");
        QVERIFY(QFile::copy(path, copy));
        const journal::Contents contents = journal::readFile(copy);
        QCOMPARE(contents.fault, QString());
        Модуль1::settings = {};
        GameDriver resumed(questions, journals);
        QCOMPARE(resumed.session().resume(copy, contents), QString());
        Model expected = model_;
        expected.sounds.clear();
        const QString board =
            boardMismatch(resumed, expected) + namesMismatch(resumed.form(), expected.board);
        QVERIFY2(board.isEmpty(), qPrintable("resumed:" + board));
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
    table.checkResumed(questions, journals.path());
}

QTEST_MAIN(RandomGamesTest)
#include "test_random_games.moc"
