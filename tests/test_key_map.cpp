// The key map alone: which control each key stands for in each state of the board, with a
// Latin and a Russian keyboard layout, the keypad with Num Lock on and off, and the keys the
// board leaves to the window and the focused button.
#include "keys/key_map.h"
#include "named.h"

#include <QKeyEvent>
#include <QtTest>

namespace {

// The number buttons' captions, as the board shows them.
QString captionOf(control::Name name)
{
    // The map is built on the first call and kept for later ones. A control outside the seven gets
    // a null string from value(), so no digit can match its caption.
    static const QMap<QString, QString> captions = {
        {named(control::number1), "1"}, {named(control::number2), "2"},
        {named(control::number3), "3"}, {named(control::number4), "4"},
        {named(control::number5), "5"}, {named(control::number6), "6"},
        {named(control::number7), "7"},
    };
    return captions.value(named(name));
}

const QStringList kNumbers =
    named({control::number1, control::number2, control::number3, control::number4, control::number5,
           control::number6, control::number7});
// Holds no number button, so a row that uses this list shows 1, 2 and 0 read as judgments and not
// as captions.
const QStringList kJudges = named({control::judgeTeam1, control::judgeTeam2, control::judgeWrong});

// Turns a command into one string, so that a single comparison covers both the action and its
// control, and a failed row prints readable words. The words must stay the same as those in the
// "expected" column.
QString describe(const keys::Command& command)
{
    // With no default case a compiler can warn when an action is added but not handled here. Such
    // a value would fall through to "?", which no row expects.
    switch (command.action) {
    case keys::Action::Pass: return QStringLiteral("pass");
    case keys::Action::Nothing: return QStringLiteral("nothing");
    // The control is dereferenced for a click alone; the other actions are described without
    // looking at it.
    case keys::Action::Click: return named(*command.control);
    case keys::Action::Undo: return QStringLiteral("undo");
    case keys::Action::ToggleHelp: return QStringLiteral("toggle help");
    case keys::Action::CloseHelp: return QStringLiteral("close help");
    }
    return QStringLiteral("?");
}

} // namespace

class KeyMapTest : public QObject {
    Q_OBJECT
  private slots:
    // Qt Test pairs this slot with the next one by the _data suffix, fills the table once and then
    // runs the test for each row.
    void eachKeyStandsForItsControlOrNothing_data();
    void eachKeyStandsForItsControlOrNothing();
};

// Values must be streamed in the order and the exact type of the columns, which is why the rows
// write int(Qt::Key_3) and 12u. A plain literal such as "nothing" is taken as a QString.
void KeyMapTest::eachKeyStandsForItsControlOrNothing_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<uint>("keycode");       // XKB keycode of the physical key, 0 for none
    QTest::addColumn<QStringList>("usable"); // the buttons shown and enabled
    QTest::addColumn<bool>("helpOpen");
    QTest::addColumn<bool>("digitsLocked");
    QTest::addColumn<QString>("expected");

    // Kept as int to match the "modifiers" column; the test turns them back into
    // Qt::KeyboardModifiers.
    const int none = Qt::NoModifier, keypad = Qt::KeypadModifier, shift = Qt::ShiftModifier;
    // For a Cyrillic letter Qt's key value is the Unicode code point of its capital: 0x041D is Н
    // and 0x0422 is Т.
    const int cyrillicEn = 0x041D, cyrillicTe = 0x0422;
    const QStringList nothing;
    // A copy with 4 taken out, for the row where that button is hidden but the other six are
    // usable.
    QStringList numbersBut4 = kNumbers;
    numbersBut4.removeAll(named(control::number4));
    // clang-format off
    // Digits open the number of that caption, on the top row and the keypad, Num Lock on or off.
    QTest::newRow("3 opens number 3") << int(Qt::Key_3) << none << 12u << kNumbers << false << false << named(control::number3);
    QTest::newRow("7 opens Command11") << int(Qt::Key_7) << none << 16u << kNumbers << false << false << named(control::number7);
    // With keycode 0 there is no place on the keyboard to go by, so the digit has to come from the
    // key value alone.
    QTest::newRow("a 5 with no keycode") << int(Qt::Key_5) << none << 0u << kNumbers << false << false << named(control::number5);
    QTest::newRow("keypad 7") << int(Qt::Key_7) << keypad << 79u << kNumbers << false << false << named(control::number7);
    // Without Num Lock the key arrives as End; the keypad modifier and keycode 87 are what still
    // mark it as the keypad's 1.
    QTest::newRow("keypad 1, Num Lock off") << int(Qt::Key_End) << keypad << 87u << kNumbers << false << false << named(control::number1);
    // Both readings of the key are on offer here: a plain Page Down would click showAnswer, the
    // keypad's 3 clicks number3. A map that tested Page Down first would fail this row.
    QTest::newRow("keypad 3, Num Lock off, is no Page Down") << int(Qt::Key_PageDown) << keypad << 89u << QStringList{named(control::showAnswer), named(control::number3)} << false << false << named(control::number3);
    // The same trap with Left, which off the keypad means undo, as the "Left" row below shows.
    QTest::newRow("keypad 4, Num Lock off, is no undo") << int(Qt::Key_Left) << keypad << 83u << kNumbers << false << false << named(control::number4);
    // The answer is "nothing" and not "pass": the board keeps the digit to itself even when it has
    // no button to click.
    QTest::newRow("a hidden number: nothing") << int(Qt::Key_4) << none << 13u << numbersBut4 << false << false << "nothing";
    QTest::newRow("numbers disabled (a countdown): nothing") << int(Qt::Key_2) << none << 11u << nothing << false << false << "nothing";
    QTest::newRow("8 has no button") << int(Qt::Key_8) << none << 17u << kNumbers << false << false << "nothing";
    // number3 is usable in this row, so it is the lock alone that stops the digit.
    QTest::newRow("digits ignored after a judgment") << int(Qt::Key_3) << none << 12u << kNumbers << false << true << "nothing";
    // A layout without digits on the top row (AZERTY's "&" on the 1 key) keeps them by place;
    // with Shift the key is its symbol.
    QTest::newRow("& on the 1 key") << int(Qt::Key_Ampersand) << none << 10u << kNumbers << false << false << named(control::number1);
    QTest::newRow("! is Shift+1") << int(Qt::Key_Exclam) << shift << 10u << kNumbers << false << false << "pass";
    // The judges take 1, 2 and 0 while they are enabled.
    QTest::newRow("1 judges for team 1") << int(Qt::Key_1) << none << 10u << kJudges << false << false << named(control::judgeTeam1);
    QTest::newRow("keypad 2 judges for team 2") << int(Qt::Key_2) << keypad << 88u << kJudges << false << false << named(control::judgeTeam2);
    QTest::newRow("0 judges wrong") << int(Qt::Key_0) << none << 19u << kJudges << false << false << named(control::judgeWrong);
    // No number button is captioned 0, so without the judges the digit finds no control.
    QTest::newRow("0 without judges") << int(Qt::Key_0) << none << 19u << kNumbers << false << false << "nothing";
    // The lock holds back digits as judgments too, not just as numbers.
    QTest::newRow("1 locked after a judgment") << int(Qt::Key_1) << none << 10u << kJudges << false << true << "nothing";
    // НЕВЕРНО by Delete, N and Н, and by the N key under a Russian layout, where it is Т.
    QTest::newRow("Delete") << int(Qt::Key_Delete) << none << 119u << kJudges << false << false << named(control::judgeWrong);
    QTest::newRow("keypad Delete") << int(Qt::Key_Delete) << keypad << 91u << kJudges << false << false << named(control::judgeWrong);
    QTest::newRow("N") << int(Qt::Key_N) << none << 57u << kJudges << false << false << named(control::judgeWrong);
    QTest::newRow("Shift+N") << int(Qt::Key_N) << shift << 57u << kJudges << false << false << named(control::judgeWrong);
    // Keycode 29 is the Y key of a Latin layout, so here the letter Н itself counts, wherever it
    // lies.
    QTest::newRow("Н, Russian layout") << cyrillicEn << none << 29u << kJudges << false << false << named(control::judgeWrong);
    // The reverse case: the letter Т means nothing by itself, and keycode 57, the place of N,
    // decides.
    QTest::newRow("Т on the N key, Russian layout") << cyrillicTe << none << 57u << kJudges << false << false << named(control::judgeWrong);
    QTest::newRow("N without judges") << int(Qt::Key_N) << none << 57u << kNumbers << false << false << "nothing";
    // Place must not override a Latin letter: keycode 57 judges with Т on it but passes with B.
    // The next row checks the same for keycode 29.
    QTest::newRow("B on the N key (Dvorak) is B") << int(Qt::Key_B) << none << 57u << kJudges << false << false << "pass";
    QTest::newRow("Y on Н's key is Y") << int(Qt::Key_Y) << none << 29u << kJudges << false << false << "pass";
    // The one step forward on offer.
    QTest::newRow("Enter shows the answer") << int(Qt::Key_Return) << none << 36u << QStringList{named(control::showAnswer)} << false << false << named(control::showAnswer);
    QTest::newRow("keypad Enter, next round") << int(Qt::Key_Enter) << keypad << 104u << QStringList{named(control::nextRound)} << false << false << named(control::nextRound);
    QTest::newRow("Page Down, totals") << int(Qt::Key_PageDown) << none << 117u << QStringList{named(control::totals)} << false << false << named(control::totals);
    QTest::newRow("Right, next round") << int(Qt::Key_Right) << none << 114u << QStringList{named(control::nextRound)} << false << false << named(control::nextRound);
    // Enter is kept from the focused button even when there is no step forward to take, hence
    // "nothing" and not "pass".
    QTest::newRow("Enter, nothing on offer") << int(Qt::Key_Return) << none << 36u << kNumbers << false << false << "nothing";
    // Undo and the help card.
    QTest::newRow("Page Up") << int(Qt::Key_PageUp) << none << 112u << kNumbers << false << false << "undo";
    QTest::newRow("Left") << int(Qt::Key_Left) << none << 113u << kJudges << false << false << "undo";
    QTest::newRow("F1") << int(Qt::Key_F1) << none << 67u << kNumbers << false << false << "toggle help";
    // Keycode 16 is also the 7 key, and number7 is usable, so this fails if the place is read
    // before the symbol.
    QTest::newRow("? (Shift+7, Russian layout)") << int(Qt::Key_Question) << shift << 16u << kNumbers << false << false << "toggle help";
    QTest::newRow("F1, card open") << int(Qt::Key_F1) << none << 67u << kNumbers << true << false << "toggle help";
    QTest::newRow("Escape, card open") << int(Qt::Key_Escape) << none << 9u << kNumbers << true << false << "close help";
    // With the card open, keys that would otherwise click or undo give "nothing", though their
    // controls are usable; F1 and Escape still act on the card.
    QTest::newRow("a digit, card open") << int(Qt::Key_3) << none << 12u << kNumbers << true << false << "nothing";
    QTest::newRow("Page Down, card open") << int(Qt::Key_PageDown) << none << 117u << QStringList{named(control::showAnswer)} << true << false << "nothing";
    QTest::newRow("Page Up, card open") << int(Qt::Key_PageUp) << none << 112u << kNumbers << true << false << "nothing";
    // Keys the board leaves alone.
    QTest::newRow("Escape leaves full screen") << int(Qt::Key_Escape) << none << 9u << kNumbers << false << false << "pass";
    QTest::newRow("Space") << int(Qt::Key_Space) << none << 65u << kNumbers << false << false << "pass";
    QTest::newRow("Tab") << int(Qt::Key_Tab) << none << 23u << kNumbers << false << false << "pass";
    QTest::newRow("F11") << int(Qt::Key_F11) << none << 95u << kNumbers << false << false << "pass";
    // Ctrl or Alt turns a key the board knows into one it leaves alone, while Shift+N above still
    // judges.
    QTest::newRow("Ctrl+1") << int(Qt::Key_1) << int(Qt::ControlModifier) << 10u << kNumbers << false << false << "pass";
    QTest::newRow("Ctrl+Z") << int(Qt::Key_Z) << int(Qt::ControlModifier) << 52u << kJudges << false << false << "pass";
    QTest::newRow("Alt+N") << int(Qt::Key_N) << int(Qt::AltModifier) << 57u << kJudges << false << false << "pass";
    QTest::newRow("Ctrl+Page Up") << int(Qt::Key_PageUp) << int(Qt::ControlModifier) << 112u << kNumbers << false << false << "pass";
    QTest::newRow("Up") << int(Qt::Key_Up) << none << 111u << kNumbers << false << false << "pass";
    QTest::newRow("A") << int(Qt::Key_A) << none << 38u << kNumbers << false << false << "pass";
    // clang-format on
}

// Builds the board's state from the row, so the map is tested with no window or game behind it.
void KeyMapTest::eachKeyStandsForItsControlOrNothing()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(uint, keycode);
    QFETCH(QStringList, usable);
    QFETCH(bool, helpOpen);
    QFETCH(bool, digitsLocked);
    QFETCH(QString, expected);

    keys::BoardState state;
    // Captures the row's list by reference, which holds because state is used and dropped within
    // this function.
    state.usable = [&usable](control::Name name) { return usable.contains(named(name)); };
    state.caption = captionOf;
    state.helpOpen = helpOpen;
    state.digitsLocked = digitsLocked;
    // Read from a key event as the platform sends it, the keycode in the native scan code.
    const QKeyEvent event(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), keycode, 0, 0);
    // The event goes through keyPressOf first, so the reading of the native scan code is tested
    // together with the map.
    QCOMPARE(describe(keys::commandFor(keys::keyPressOf(event), state)), expected);
}

QTEST_MAIN(KeyMapTest)
#include "test_key_map.moc"
