// The table of the host's keys against the bindings made from it: the key router takes the
// keys of the rows it serves and no key the table lacks, and the windows' shortcuts are the
// table's other keys, each bound once and reached by its key.
#include "console/host_screen.h"
#include "game_driver.h"
#include "hostkeys/host_keys.h"
#include "keys/key_map.h"

#include <QShortcut>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <optional>

using hostkeys::Does;

namespace {

// What each row is to the key router; the rows with none are the windows'.
std::optional<keys::Meaning> routerMeaning(Does does)
{
    switch (does) {
    case Does::Wrong: return keys::Meaning::Wrong;
    case Does::Forward: return keys::Meaning::Forward;
    case Does::Undo: return keys::Meaning::Back;
    case Does::Help: return keys::Meaning::Help;
    case Does::LeaveFullScreen: return keys::Meaning::Escape;
    default: return std::nullopt;
    }
}

std::optional<keys::Meaning> recognised(int combination)
{
    const QKeyCombination key = QKeyCombination::fromCombined(combination);
    const keys::KeyPress press{int(key.key()), key.keyboardModifiers(), 0};
    const std::optional<keys::BoardKey> board = keys::recognise(press);
    return board ? std::optional(board->meaning) : std::nullopt;
}

QList<int> tableKeys()
{
    QList<int> all;
    for (const hostkeys::HostKey* row = hostkeys::hostKeysBegin(); row != hostkeys::hostKeysEnd();
         ++row)
        all += hostkeys::keysThat(row->does);
    std::sort(all.begin(), all.end());
    all.erase(std::unique(all.begin(), all.end()), all.end());
    return all;
}

// Qt's keys of a keyboard: Latin-1, Cyrillic, and the keys with no character (F1 to F35,
// arrows, Enter, ...).
QList<int> everyKey()
{
    QList<int> all;
    for (int key = 0x20; key <= 0xff; ++key)
        all.append(key);
    for (int key = 0x400; key <= 0x4ff; ++key)
        all.append(key);
    for (int key = Qt::Key_Escape; key <= Qt::Key_Escape + 0x200; ++key)
        all.append(key);
    return all;
}

} // namespace

class HostKeysTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { prepareApplication(); }
    void everyDeedHasItsKeys_data();
    void everyDeedHasItsKeys();
    void eachKeyOfARowIsThatRowsToTheRouter_data();
    void eachKeyOfARowIsThatRowsToTheRouter();
    void theRouterTakesNoKeyTheTableLacks();
    void theWindowsShortcutsAreTheTablesOtherKeys();
};

void HostKeysTest::everyDeedHasItsKeys_data()
{
    QTest::addColumn<int>("does");
    QTest::addColumn<int>("keys");
    QTest::newRow("НЕВЕРНО") << int(Does::Wrong) << 3;
    QTest::newRow("forward") << int(Does::Forward) << 4;
    QTest::newRow("undo") << int(Does::Undo) << 3;
    QTest::newRow("redo") << int(Does::Redo) << 2;
    QTest::newRow("help card") << int(Does::Help) << 2;
    QTest::newRow("full screen") << int(Does::FullScreen) << 1;
    QTest::newRow("leave full screen") << int(Does::LeaveFullScreen) << 1;
    QTest::newRow("console") << int(Does::OpenConsole) << 1;
}

// A row lost from the table would take its keys with it, from the bindings and the help alike.
void HostKeysTest::everyDeedHasItsKeys()
{
    QFETCH(int, does);
    QFETCH(int, keys);
    QCOMPARE(hostkeys::keysThat(Does(does)).size(), keys);
}

void HostKeysTest::eachKeyOfARowIsThatRowsToTheRouter_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("does");
    for (const hostkeys::HostKey* row = hostkeys::hostKeysBegin(); row != hostkeys::hostKeysEnd();
         ++row)
        for (int key : row->keys)
            if (key)
                QTest::addRow("%s: %s", row->helpKeys ? row->helpKeys : row->cardKeys,
                              qPrintable(QKeySequence(key).toString()))
                    << key << int(row->does);
}

// Chords are the windows', never the board's; the router's rows' other keys are the row's.
void HostKeysTest::eachKeyOfARowIsThatRowsToTheRouter()
{
    QFETCH(int, key);
    QFETCH(int, does);
    const std::optional<keys::Meaning> expected =
        hostkeys::isChord(key) ? std::nullopt : routerMeaning(Does(does));
    QCOMPARE(recognised(key), expected);
}

// Beyond the table, the router knows only the digits.
void HostKeysTest::theRouterTakesNoKeyTheTableLacks()
{
    const QList<int> listed = tableKeys();
    int taken = 0;
    for (int key : everyKey()) {
        const std::optional<keys::Meaning> meaning = recognised(key);
        if (!meaning)
            continue;
        ++taken;
        if (*meaning == keys::Meaning::Digit)
            QVERIFY2(key >= Qt::Key_0 && key <= Qt::Key_9, qPrintable(QString::number(key, 16)));
        else
            QVERIFY2(listed.contains(key), qPrintable(QKeySequence(key).toString()));
        QVERIFY(!recognised(QKeyCombination(Qt::ControlModifier, Qt::Key(key)).toCombined()));
    }
    QCOMPARE(taken, 10 + int(std::count_if(listed.begin(), listed.end(),
                                           [](int key) { return recognised(key).has_value(); })));
}

// Every key the router leaves to the windows has a shortcut in the board's window, made by
// the board, the session and the console; so has every key that leaves full screen, which
// the router passes on once the help card is closed. No other key is bound, none twice.
void HostKeysTest::theWindowsShortcutsAreTheTablesOtherKeys()
{
    QTemporaryDir journals;
    GameDriver game(9, journals.path());
    HostScreen host(game.form(), 0);
    host.console();
    QList<int> expected;
    for (int key : tableKeys())
        if (!recognised(key) || recognised(key) == keys::Meaning::Escape)
            expected.append(key);

    QList<QShortcut*> shortcuts;
    for (QWidget* window : QApplication::topLevelWidgets())
        shortcuts += window->findChildren<QShortcut*>();
    QList<int> bound;
    for (QShortcut* shortcut : shortcuts) {
        QCOMPARE(shortcut->keys().size(), 1);
        bound.append(shortcut->key()[0].toCombined());
    }
    std::sort(bound.begin(), bound.end());
    QCOMPARE(bound, expected);

    BoardWindow* board = game.form().controls().window();
    QVERIFY(QTest::qWaitForWindowExposed(board));
    for (QShortcut* shortcut : shortcuts) {
        QSignalSpy activated(shortcut, &QShortcut::activated);
        const QKeyCombination key = shortcut->key()[0];
        board->activateWindow();
        QTest::keyClick(board, key.key(), key.keyboardModifiers());
        QVERIFY2(activated.count() == 1, qPrintable(shortcut->key().toString()));
    }
}

QTEST_MAIN(HostKeysTest)
#include "test_host_keys.moc"
