// Keys sent to the board's window as the keyboard sends them: whole games played by keys
// alone, each key the click it stands for and nothing else (never also the focused button's),
// Tab and Space as before, the pause for digits after a judgment, held keys as each platform
// repeats them, undo, and the help card over the board.
#include "game_driver.h"
#include "key_strokes.h"

#include "board/board_canvas.h"
#include "board/help_card.h"
#include "console/host_console.h"
#include "console/host_screen.h"
#include "keys/key_router.h"

#include <QtTest>

#include <algorithm>
#include <memory>

class KeyRouterTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { prepareApplication(); }
    void init();
    void cleanup();
    void aWholeGameIsPlayedWithKeysAlone_data();
    void aWholeGameIsPlayedWithKeysAlone();
    void enterNeverAlsoClicksTheFocusedButton_data();
    void enterNeverAlsoClicksTheFocusedButton();
    void tabAndSpaceStillWorkTheFocusedButton();
    void digitsRestForAMomentAfterAJudgmentByKey_data();
    void digitsRestForAMomentAfterAJudgmentByKey();
    void digitsRestByTheKeyboardsClock_data();
    void digitsRestByTheKeyboardsClock();
    void aHeldKeyCountsOnce_data();
    void aHeldKeyCountsOnce();
    void aKeyLetGoElsewhereCountsAgain();
    void pageUpAndLeftUndoOnlyWhenUndoIsSet();
    void theHelpCardLiesOverTheBoardUntilClosed();
    void escapeWithTheCardOpenClosesOnlyTheCard();
    void theHelpCardScalesWithTheBoard();
    void theKeysWorkInTheHostConsoleOnceItIsMade();

  private:
    void press(const char* key, int repeats = 0) { pressKey(window(), keyNamed(key), repeats); }
    QWidget* window() { return game_->form().controls().window(); }
    // The board's events, by control name, since the test began.
    QStringList handled_;
    std::unique_ptr<GameDriver> game_;
    std::unique_ptr<KeyRouter> keys_;
    qint64 now_ = 0;
};

void KeyRouterTest::init()
{
    game_ = std::make_unique<GameDriver>(8);
    // Ticks are delivered by the test, never by the clock.
    game_->timer()->setInterval(24 * 3600 * 1000);
    keys_ = std::make_unique<KeyRouter>(game_->form().controls());
    keys_->install(window());
    now_ = 0;
    keys_->setClock([this] { return now_; });
    handled_.clear();
    game_->form().controls().onHandled([this](control::Name name) { handled_ << named(name); });
    window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window()));
}

void KeyRouterTest::cleanup()
{
    keys_.reset();
    game_.reset();
}

void KeyRouterTest::aWholeGameIsPlayedWithKeysAlone_data()
{
    QTest::addColumn<QStringList>("forward");  // the keys that step forward, in turn
    QTest::addColumn<QStringList>("numbers");  // the keys that open questions 1 to 8
    QTest::addColumn<QStringList>("verdicts"); // the keys that judge them
    QTest::addColumn<QString>("result");
    // clang-format off
    QTest::newRow("the keyboard")
        << QStringList{"Return", "keypad Enter"}
        << QStringList{"1", "keypad 2", "3", "keypad 4 off", "5", "6", "keypad 7", "1"}
        << QStringList{"1", "2", "0", "N", "Delete", "ru Н", "ru Т", "keypad 1"}
        << QStringLiteral("Результат- 2 : 1. Победила команда №1");
    QTest::newRow("a remote and the digits")
        << QStringList{"Page Down", "Right"}
        << QStringList{"7", "6", "5", "4", "3", "2", "1", "1"}
        << QStringList{"2", "2", "1", "0", "2", "0", "0", "1"}
        << QStringLiteral("Результат:  3 : 2. Победила команда №2");
    // clang-format on
}

void KeyRouterTest::aWholeGameIsPlayedWithKeysAlone()
{
    QFETCH(QStringList, forward);
    QFETCH(QStringList, numbers);
    QFETCH(QStringList, verdicts);
    QFETCH(QString, result);

    int step = 0;
    const auto stepForward = [&] { press(forward[step++ % forward.size()].toUtf8().constData()); };
    for (int question = 0; question < 8; ++question) {
        const QString number = numbers[question];
        press(number.toUtf8().constData());
        // The digit in the key's name, in its round of seven.
        const auto digit =
            std::find_if(number.begin(), number.end(), [](QChar c) { return c.isDigit(); });
        const int slot = (question < 7 ? 0 : 7) + digit->digitValue();
        QCOMPARE(game_->text(control::questionStrip), QStringLiteral("Q%1").arg(slot));
        game_->countDown();
        stepForward();
        QCOMPARE(game_->text(control::answerStrip), QStringLiteral("A%1").arg(slot));
        press(verdicts[question].toUtf8().constData());
        QVERIFY2(!game_->enabled(control::judgeTeam1), "the answer is judged");
        now_ += 1000;
        if (question == 6) {
            QVERIFY(game_->enabled(control::nextRound));
            stepForward();
            QCOMPARE(game_->text(control::roundNumber), QStringLiteral("2"));
        }
    }
    QVERIFY(game_->shown(control::totals));
    stepForward();
    QCOMPARE(game_->text(control::questionStrip), result);
    QCOMPARE(game_->text(control::greeting), QStringLiteral("ПОЗДРАВЛЯЕМ!"));
    // Every key was one click: 8 numbers, 8 answers, 8 judgments, the next round, the totals.
    QCOMPARE(handled_.size() - handled_.count(named(control::countdown)), 8 * 3 + 2);
}

void KeyRouterTest::enterNeverAlsoClicksTheFocusedButton_data()
{
    QTest::addColumn<bool>("answerOffered");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QStringList>("expected"); // the clicks that Enter makes
    QTest::newRow("the answer offered, ОТВЕТ in focus")
        << true << named(control::showAnswer) << named({control::showAnswer});
    QTest::newRow("nothing on offer, 2 in focus")
        << false << named(control::number2) << QStringList{};
}

// Styles differ: in some a focused button takes Enter as its own click. Here the focused
// button is made one that does, so that a key that reached it would show.
void KeyRouterTest::enterNeverAlsoClicksTheFocusedButton()
{
    QFETCH(bool, answerOffered);
    QFETCH(QString, focus);
    QFETCH(QStringList, expected);

    if (answerOffered) {
        press("1");
        game_->countDown();
    }
    auto* focused = boardChild<QPushButton>(game_->form(), focus.toUtf8().constData());
    focused->setAutoDefault(true);
    focused->setFocus();
    QCOMPARE(QApplication::focusWidget(), focused);
    handled_.clear();
    for (const char* enter : {"Return", "keypad Enter"})
        press(enter);
    QCOMPARE(handled_, expected);
}

void KeyRouterTest::tabAndSpaceStillWorkTheFocusedButton()
{
    QCOMPARE(QApplication::focusWidget(), game_->button(control::number1));
    press("Tab");
    QCOMPARE(QApplication::focusWidget(), game_->button(control::number2));
    press("Space");
    QCOMPARE(handled_, named({control::number2}));
    QCOMPARE(game_->text(control::questionStrip), QStringLiteral("Q2"));
}

void KeyRouterTest::digitsRestForAMomentAfterAJudgmentByKey_data()
{
    QTest::addColumn<bool>("byKey"); // the judgment by key, or by the mouse
    QTest::addColumn<int>("after");  // milliseconds from the judgment to the next digit
    QTest::addColumn<bool>("opens");
    QTest::newRow("by key, at once") << true << 0 << false;
    QTest::newRow("by key, 699 ms later") << true << 699 << false;
    QTest::newRow("by key, 700 ms later") << true << 700 << true;
    QTest::newRow("by key, 2 s later") << true << 2000 << true;
    QTest::newRow("by the mouse, at once") << false << 0 << true;
}

void KeyRouterTest::digitsRestForAMomentAfterAJudgmentByKey()
{
    QFETCH(bool, byKey);
    QFETCH(int, after);
    QFETCH(bool, opens);

    press("1");
    game_->countDown();
    press("Return");
    now_ = 5000;
    if (byKey)
        press("2");
    else
        QVERIFY(game_->form().controls().click(control::judgeTeam2));
    QCOMPARE(game_->text(control::team2Score), QStringLiteral("1"));
    now_ += after;
    press("2");
    QCOMPARE(game_->text(control::questionStrip),
             opens ? QStringLiteral("Q2") : QStringLiteral("Q1"));
    QCOMPARE(game_->shown(control::number2), !opens);
    // Other keys do not rest: Page Up and F1 still answer.
    press("F1");
    QVERIFY(keys_->helpCard().isOpen());
}

void KeyRouterTest::digitsRestByTheKeyboardsClock_data()
{
    QTest::addColumn<int>("pressedApart"); // milliseconds, by the keys' time stamps
    QTest::addColumn<int>("readApart");    // milliseconds, by the board's clock
    QTest::addColumn<bool>("opens");
    QTest::newRow("pressed at once, read late") << 40 << 2000 << false;
    QTest::newRow("pressed 699 ms later, read late") << 699 << 5000 << false;
    QTest::newRow("pressed 700 ms later, read at once") << 700 << 0 << true;
}

// Keys with the platform's time stamps: the digits rest by the time between the presses,
// however late a busy board reads them.
void KeyRouterTest::digitsRestByTheKeyboardsClock()
{
    QFETCH(int, pressedApart);
    QFETCH(int, readApart);
    QFETCH(bool, opens);

    press("1");
    game_->countDown();
    press("Return");
    const KeyStroke two = keyNamed("2");
    const quint64 judged = 86'400'000; // a day after the X server started
    sendKeyEvent(window(), QEvent::KeyPress, two, false, judged);
    sendKeyEvent(window(), QEvent::KeyRelease, two, false, judged + 20);
    QCOMPARE(game_->text(control::team2Score), QStringLiteral("1"));
    now_ += readApart;
    sendKeyEvent(window(), QEvent::KeyPress, two, false, judged + pressedApart);
    QCOMPARE(game_->text(control::questionStrip),
             opens ? QStringLiteral("Q2") : QStringLiteral("Q1"));
}

// How a platform sends a held key's repeats.
enum class Repeats {
    MarkedPresses,   // presses that Qt marks as auto-repeated
    MarkedPairs,     // a release and a press, both marked: X11 without XKB's help, Wayland
    UnmarkedPresses, // presses alone, none marked: X11 with detectable auto-repeat
};
Q_DECLARE_METATYPE(Repeats)

void KeyRouterTest::aHeldKeyCountsOnce_data()
{
    QTest::addColumn<Repeats>("repeats");
    QTest::addColumn<int>("apart"); // milliseconds between the repeats, as the board reads them
    QTest::newRow("marked presses") << Repeats::MarkedPresses << 40;
    QTest::newRow("marked pairs") << Repeats::MarkedPairs << 40;
    QTest::newRow("presses alone") << Repeats::UnmarkedPresses << 40;
    // The board was too busy to read them: each comes long after the digits' rest.
    QTest::newRow("marked pairs, read late") << Repeats::MarkedPairs << 1000;
    QTest::newRow("presses alone, read late") << Repeats::UnmarkedPresses << 1000;
}

// A held 1 credits team 1 once; its repeats open no question, however late they come.
void KeyRouterTest::aHeldKeyCountsOnce()
{
    QFETCH(Repeats, repeats);
    QFETCH(int, apart);

    press("3");
    game_->countDown();
    press("Return");
    handled_.clear();
    const KeyStroke one = keyNamed("1");
    sendKeyEvent(window(), QEvent::KeyPress, one, false);
    for (int n = 0; n < 30; ++n) {
        now_ += apart;
        if (repeats == Repeats::MarkedPairs)
            sendKeyEvent(window(), QEvent::KeyRelease, one, true);
        sendKeyEvent(window(), QEvent::KeyPress, one, repeats != Repeats::UnmarkedPresses);
    }
    sendKeyEvent(window(), QEvent::KeyRelease, one, false);
    QCOMPARE(handled_, named({control::judgeTeam1}));
    QVERIFY(game_->shown(control::number1));
    // Let go, the key counts again: it opens question 1.
    now_ += 1000;
    press("1");
    QCOMPARE(handled_, named({control::judgeTeam1, control::number1}));
}

// A key let go while another program has the keyboard sends its release there; once the
// board has the keyboard back, the key's next press counts.
void KeyRouterTest::aKeyLetGoElsewhereCountsAgain()
{
    press("4");
    game_->countDown();
    press("Return");
    const KeyStroke two = keyNamed("2");
    sendKeyEvent(window(), QEvent::KeyPress, two, false);
    QWidget elsewhere;
    elsewhere.show();
    elsewhere.activateWindow();
    QTRY_VERIFY(!window()->isActiveWindow());
    window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window()));
    now_ += 1000;
    sendKeyEvent(window(), QEvent::KeyPress, two, false);
    QCOMPARE(handled_, (named({control::number4, control::showAnswer, control::judgeTeam2,
                               control::number2})));
}

void KeyRouterTest::pageUpAndLeftUndoOnlyWhenUndoIsSet()
{
    press("1");
    game_->countDown();
    press("Return");
    press("2");
    // With no undo on offer the keys do nothing, and the card does not list them.
    press("Page Up");
    press("Left");
    QCOMPARE(handled_, (named({control::number1, control::showAnswer, control::judgeTeam2})));
    QVERIFY(!keys_->helpCard().accessibleDescription().contains("Page Up"));

    int undos = 0;
    keys_->setUndo([&undos] { ++undos; });
    QVERIFY(keys_->helpCard().accessibleDescription().contains("Page Up"));
    press("Page Up");
    press("Left", 5);
    QCOMPARE(undos, 2);
    // Ctrl+Page Up is no undo of the board's: Ctrl's keys are left to others.
    pressKey(window(), {Qt::Key_PageUp, Qt::ControlModifier, 112, ""});
    QCOMPARE(undos, 2);
}

void KeyRouterTest::theHelpCardLiesOverTheBoardUntilClosed()
{
    HelpCard& card = keys_->helpCard();
    QVERIFY(!card.isOpen());
    press("F1");
    QVERIFY(card.isVisible());
    QCOMPARE(card.geometry(), window()->findChild<BoardCanvas*>()->rect());
    // Above every control: what is under the pointer at button 3 is the card.
    QWidget* canvas = card.parentWidget();
    const QPoint three = game_->button(control::number3)->geometry().center();
    QCOMPARE(canvas->childAt(three), &card);

    // While it is open the board's keys do nothing; F1 or ? closes it.
    press("3");
    press("Page Down");
    QVERIFY(handled_.isEmpty());
    press("?");
    QVERIFY(!card.isOpen());
    press("ru ?");
    QVERIFY(card.isOpen());
    press("F1");
    QVERIFY(!card.isOpen());

    // A click closes it and reaches nothing beneath.
    press("F1");
    QWindow* platformWindow = window()->windowHandle();
    const QPoint click = canvas->mapTo(window(), three);
    QTest::mouseClick(platformWindow, Qt::LeftButton, Qt::NoModifier, click);
    QVERIFY(!card.isOpen());
    QVERIFY(handled_.isEmpty());
    QTest::mouseClick(platformWindow, Qt::LeftButton, Qt::NoModifier, click);
    QCOMPARE(handled_, named({control::number3}));
}

// Through Qt's own path for keys, shortcuts included: with the card open Escape closes the
// card and does not leave full screen; the next Escape does.
void KeyRouterTest::escapeWithTheCardOpenClosesOnlyTheCard()
{
    QTest::keyClick(window(), Qt::Key_F11);
    QTRY_VERIFY(window()->isFullScreen());
    QTest::keyClick(window(), Qt::Key_F1);
    QVERIFY(keys_->helpCard().isOpen());
    QTest::keyClick(window(), Qt::Key_Escape);
    QVERIFY(!keys_->helpCard().isOpen());
    QTest::qWait(50);
    QVERIFY(window()->isFullScreen());
    QTest::keyClick(window(), Qt::Key_Escape);
    QTRY_VERIFY(!window()->isFullScreen());
}

void KeyRouterTest::theHelpCardScalesWithTheBoard()
{
    HelpCard& card = keys_->helpCard();
    auto* canvas = window()->findChild<BoardCanvas*>();
    press("F1");
    QCOMPARE(card.font().pixelSize(), 34);
    window()->resize(window()->width() + 934 / 2, window()->height() + 616 / 2);
    QTRY_COMPARE(canvas->scale(), 1.5);
    QCOMPARE(card.geometry(), canvas->mapRect(QRect(0, 0, 934, 616)));
    QCOMPARE(card.font().pixelSize(), 51);
}

// The console is made when the host first asks for it, and its keys are installed then.
void KeyRouterTest::theKeysWorkInTheHostConsoleOnceItIsMade()
{
    HostScreen host(game_->form(), 0);
    int made = 0;
    host.whenConsoleMade([this, &made](HostConsole& console) {
        ++made;
        keys_->install(&console);
    });
    QCOMPARE(made, 0);
    QTest::keyClick(window(), Qt::Key_F12);
    QTRY_VERIFY(host.console().isVisible());
    QCOMPARE(made, 1);

    QWidget* console = &host.console();
    pressKey(console, keyNamed("5"));
    QCOMPARE(game_->text(control::questionStrip), QStringLiteral("Q5"));
    game_->countDown();
    pressKey(console, keyNamed("Page Down"));
    QCOMPARE(game_->text(control::answerStrip), QStringLiteral("A5"));
    pressKey(console, keyNamed("ru Т"));
    QCOMPARE(game_->text(control::wrongCount), QStringLiteral("1"));
    // The help card opens on the board, where the room sees it.
    pressKey(console, keyNamed("F1"));
    QVERIFY(keys_->helpCard().isOpen());
}

QTEST_MAIN(KeyRouterTest)
#include "test_key_router.moc"
