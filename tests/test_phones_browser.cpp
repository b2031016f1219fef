// The phones in the room as a real browser has them: headless Chromium, several tabs at a
// phone's size, each a phone with storage of its own, tapped through the DevTools protocol
// while the board and its phones' server run in this process on the loopback. The host's
// phone plays whole games and the board must be, control for control, the board the same
// clicks give; two teams buzz at once; a tab asleep and a Wi-Fi gone come back.
#include "board_model.h"
#include "board_snapshot.h"
#include "devtools_browser.h"
#include "phones_at_table.h"
#include "wifi_relay.h"

#include "board/board_window.h"
#include "console/console_state.h"
#include "phones/host_commands.h"
#include "phones/phones_panel.h"

#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <QtTest>

namespace {

constexpr int kQuestions = 10; // a round of seven and one of three
constexpr int kWaitMs = DevToolsBrowser::kWaitMs;

QString noticeOn(Form1& board)
{
    for (QLabel* label : board.controls().window()->findChildren<QLabel*>())
        if (label->isVisible() && label->text().startsWith(QStringLiteral("Кнопка:")))
            return label->text();
    return {};
}

// The words of the host's commands the board takes now, as the phone must show them.
QStringList usableWords(Form1& board, GameSession& session)
{
    QStringList words;
    int count = 0;
    const host_commands::Command* commands = host_commands::all(&count);
    for (int n = 0; n < count; ++n) {
        const host_commands::Command& command = commands[n];
        bool usable = board.countdownOn(); // the countdown's pause and ten seconds more
        if (command.action == host_commands::Action::Click)
            usable = board.controls().usable(command.control);
        else if (command.action == host_commands::Action::Undo)
            usable = session.canUndo();
        else if (command.action == host_commands::Action::Redo)
            usable = session.canRedo();
        if (usable)
            words << QString::fromLatin1(command.word);
    }
    return words;
}

const QString kEnabledWords =
    QStringLiteral("Array.from(document.querySelectorAll('#hostButtons button:not([disabled])'))"
                   ".map(b => b.dataset.word).join(' ')");

} // namespace

class TestPhonesBrowser : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void hostPhonePlaysWholeGame();
    void hostPhoneShowsThePictures();
    void twoTeamsBuzzAtOnce();
    void phoneAsleepOrOffTheWifiComesBack();
    void wokenPhoneLeavesAConnectionGoneSilent_data();
    void wokenPhoneLeavesAConnectionGoneSilent();

  private:
    // Waits until the expression is true in the tab.
    bool waitPage(const QString& session, const QString& expression);
    QString hostPhone(PhonesAtTable& table);
    // The page at `page`, the laptop's own address when empty.
    QString teamPhone(PhonesAtTable& table, QWidget& panel, const QString& name, int team,
                      const QString& page = {});
    void keepPicture(const QString& name, const QByteArray& png);

    DevToolsBrowser browser_;
};

void TestPhonesBrowser::initTestCase() { QCOMPARE(browser_.start(), QString()); }

bool TestPhonesBrowser::waitPage(const QString& session, const QString& expression)
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < kWaitMs) {
        if (browser_.evaluate(session, QStringLiteral("!!(%1)").arg(expression)).toBool())
            return true;
        QTest::qWait(20);
    }
    qWarning("the page never had %s; it shows: %s", qPrintable(expression),
             qPrintable(
                 browser_.evaluate(session, QStringLiteral("document.body.innerText")).toString()));
    return false;
}

// Pictures for the README, when asked for: TRIVIADA_PHONE_PICTURES names their folder.
void TestPhonesBrowser::keepPicture(const QString& name, const QByteArray& png)
{
    const QString folder = qEnvironmentVariable("TRIVIADA_PHONE_PICTURES");
    if (folder.isEmpty())
        return;
    QFile file(QDir(folder).filePath(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(png);
}

// A tab opened at the address of the console's QR code.
QString TestPhonesBrowser::hostPhone(PhonesAtTable& table)
{
    const QString session = browser_.openPhone(table.phones.server().hostPairingAddress());
    if (!waitPage(session, QStringLiteral("!document.getElementById('host').hidden && "
                                          "document.querySelectorAll('#hostButtons button')"
                                          ".length == 17")))
        return {};
    // The code has left the address bar, and the secret is kept for the next connection.
    if (browser_.evaluate(session, QStringLiteral("location.hash")).toString() != QString() ||
        browser_.evaluate(session, QStringLiteral("localStorage.length")).toInt() != 1)
        return {};
    return session;
}

// A captain types the join code and a name; the host admits the phone on the console.
QString TestPhonesBrowser::teamPhone(PhonesAtTable& table, QWidget& panel, const QString& name,
                                     int team, const QString& page)
{
    const QString session =
        browser_.openPhone(page.isEmpty() ? table.phones.server().pageAddress() : page);
    if (!waitPage(session, QStringLiteral("!document.getElementById('join').hidden")))
        return {};
    browser_.evaluate(session,
                      QStringLiteral("document.getElementById('joinCode').value = '%1';"
                                     "document.getElementById('joinName').value = '%2';")
                          .arg(QString::fromLatin1(table.phones.server().joinCode()), name));
    browser_.tap(session, QStringLiteral("#joinButton"));
    if (!waitPage(session, QStringLiteral("!document.getElementById('waiting').hidden")))
        return {};
    QPushButton* admit = nullptr;
    const auto found = [&] {
        for (QWidget* row : panel.findChildren<QWidget*>())
            for (QLabel* label : row->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
                if (label->text() == QStringLiteral("Просится в игру: ") + name)
                    admit = row->findChild<QPushButton*>(QStringLiteral("phoneAdmit%1").arg(team));
        return admit != nullptr;
    };
    if (!QTest::qWaitFor(found, kWaitMs))
        return {};
    admit->click();
    if (!waitPage(session, QStringLiteral("!document.getElementById('team').hidden && "
                                          "document.getElementById('teamName').textContent")))
        return {};
    return session;
}

// A random game, every tap on the phone's screen: after each, the board is the rules' model
// of the same game and the one the same clicks on a board of its own give, and the phone
// shows what the board takes. Ticks come from the test alone.
void TestPhonesBrowser::hostPhonePlaysWholeGame()
{
    PhonesAtTable table(kQuestions);
    QCOMPARE(table.fault, QString());
    const QString host = hostPhone(table);
    QVERIFY(!host.isEmpty());
    QTemporaryDir journals;
    GameDriver reference(kQuestions, journals.path());
    board_model::Model model(kQuestions);
    for (GameDriver* game : {&table.game, &reference})
        game->timer()->setInterval(24 * 3600 * 1000);
    const quint32 seed = QRandomGenerator::global()->generate();
    qInfo("seed %u", seed);
    QRandomGenerator random(seed);
    int steps = 0;
    for (int events = 0; events < 2000; ++events) {
        const QStringList usable = usableWords(table.game.form(), table.game.session());
        QVERIFY(waitPage(host, kEnabledWords + QStringLiteral(" == '%1'").arg(usable.join(' '))));
        const ConsoleState state = readConsoleState(table.game.form());
        QVERIFY(waitPage(host, QStringLiteral("document.getElementById('hostQuestion').textContent"
                                              " == %1 && document.getElementById('hostAnswer')"
                                              ".textContent == %2")
                                   .arg(DevToolsBrowser::literal(state.question),
                                        DevToolsBrowser::literal(state.answer))));
        if (table.game.timerRunning()) {
            table.game.tick();
            reference.tick();
            model.tick();
            QCOMPARE(board_model::boardMismatch(table.game, model), QString());
            continue;
        }
        QStringList moves = usable;
        moves.removeAll(QString::fromLatin1(host_commands::kUndoWord));
        moves.removeAll(QString::fromLatin1(host_commands::kRedoWord));
        if (moves.isEmpty()) // the totals are on the board
            break;
        if (random.bounded(12) == 0)
            moves = usable;
        ++steps;
        const QString word = moves[int(random.bounded(quint32(moves.size())))];
        const BoardSnapshot before = BoardSnapshot::of(table.game.form());
        QVERIFY(browser_.tap(host, QStringLiteral("[data-word=\"%1\"]").arg(word)));
        QTRY_VERIFY_WITH_TIMEOUT(
            !BoardSnapshot::of(table.game.form()).differences(before).isEmpty(), kWaitMs);
        if (word == QLatin1String(host_commands::kUndoWord)) {
            reference.session().undo();
            model.undo();
        } else if (word == QLatin1String(host_commands::kRedoWord)) {
            reference.session().redo();
            model.redo();
        } else {
            const control::Name name = host_commands::find(word.toLatin1())->control;
            QVERIFY(reference.form().controls().click(name));
            const board_model::Control c = board_model::controlNamed(name);
            QVERIFY(c != board_model::kControls);
            model.click(c);
        }
        QCOMPARE(board_model::boardMismatch(table.game, model), QString());
        QCOMPARE(
            BoardSnapshot::of(table.game.form()).differences(BoardSnapshot::of(reference.form())),
            QString());
        if (steps == 2)
            keepPicture(QStringLiteral("phone-host.png"), browser_.screenshot(host));
    }
    qInfo("%d steps", steps);
    QCOMPARE(table.game.text(control::greeting), QStringLiteral("ПОЗДРАВЛЯЕМ!"));
}

// The question's picture shows on the host's phone from its number, the answer's from ОТВЕТ,
// each in an image of its own.
void TestPhonesBrowser::hostPhoneShowsThePictures()
{
    PhonesAtTable table;
    QTemporaryDir dir;
    QImage picture(960, 540, QImage::Format_RGB32);
    picture.fill(QColor(200, 30, 30));
    QVERIFY(picture.save(dir.filePath("question.png")));
    picture.fill(QColor(20, 160, 60));
    QVERIFY(picture.save(dir.filePath("answer.png")));
    Модуль1::pictures.folder = dir.path();
    Модуль1::pictures.set(PictureSide::Question, 2, QStringLiteral("question.png"));
    Модуль1::pictures.set(PictureSide::Answer, 2, QStringLiteral("answer.png"));
    const QString host = hostPhone(table);
    QVERIFY(!host.isEmpty());
    const QString shown = QStringLiteral("!document.getElementById('%1').hidden && "
                                         "document.getElementById('%1').naturalWidth == 480");
    QVERIFY(browser_.tap(host, QStringLiteral("[data-word=\"Command2\"]")));
    QVERIFY(waitPage(host, shown.arg("hostQuestionPicture")));
    QVERIFY(waitPage(host, QStringLiteral("document.getElementById('hostAnswerPicture').hidden")));
    table.game.countDown();
    table.phones.refresh();
    QVERIFY(waitPage(host, QStringLiteral("!document.querySelector('[data-word=\"Vyvod\"]')"
                                          ".disabled")));
    QVERIFY(browser_.tap(host, QStringLiteral("[data-word=\"Vyvod\"]")));
    QVERIFY(waitPage(host, shown.arg("hostAnswerPicture")));
    keepPicture(QStringLiteral("phone-host-pictures.png"), browser_.screenshot(host));
}

// Two captains press at the same moment: the board, the host and both phones show one order,
// the order the presses reached the laptop; pressed one after the other, the first to arrive
// is first, whichever team it is.
void TestPhonesBrowser::twoTeamsBuzzAtOnce()
{
    PhonesAtTable table(kQuestions);
    std::unique_ptr<QWidget> panel(new PhonesPanel(table.phones));
    panel->show();
    const QString owls = teamPhone(table, *panel, QStringLiteral("Совы"), 1);
    const QString hedgehogs = teamPhone(table, *panel, QStringLiteral("Ежи"), 2);
    QVERIFY(!owls.isEmpty() && !hedgehogs.isEmpty());
    keepPicture(QStringLiteral("phone-team.png"), browser_.screenshot(owls));
    const QString open =
        QStringLiteral("document.getElementById('buzz').classList.contains('open')");

    table.game.open(1);
    QVERIFY(waitPage(owls, open) && waitPage(hedgehogs, open));
    browser_.tapSoon(owls, QStringLiteral("#buzz"));
    browser_.tapSoon(hedgehogs, QStringLiteral("#buzz"));
    QTRY_COMPARE_WITH_TIMEOUT(table.phones.room().buzzes().size(), 2, kWaitMs);
    const QStringList buzzes = table.phones.room().buzzes();
    const bool owlsFirst = buzzes[0] == QStringLiteral("1 КОМАНДА — первой");
    QCOMPARE(buzzes[1], owlsFirst ? QStringLiteral("2 КОМАНДА — второй")
                                  : QStringLiteral("1 КОМАНДА — второй"));
    QCOMPARE(noticeOn(table.game.form()),
             owlsFirst ? QStringLiteral("Кнопка: 1 КОМАНДА, затем 2 КОМАНДА")
                       : QStringLiteral("Кнопка: 2 КОМАНДА, затем 1 КОМАНДА"));
    QVERIFY(waitPage(
        owlsFirst ? owls : hedgehogs,
        QStringLiteral("document.getElementById('teamNote').textContent == 'Вы первые!'")));
    QVERIFY(
        waitPage(owlsFirst ? hedgehogs : owls,
                 QStringLiteral("document.getElementById('teamNote').textContent == 'Вы вторые'")));

    for (const auto& [first, second, shown] :
         {std::tuple{hedgehogs, owls, "Кнопка: 2 КОМАНДА, затем 1 КОМАНДА"},
          std::tuple{owls, hedgehogs, "Кнопка: 1 КОМАНДА, затем 2 КОМАНДА"}}) {
        table.game.countDown();
        table.game.reveal();
        table.game.judge('x');
        table.game.open(2 + int(table.phones.room().buzzes().size()) / 2);
        QVERIFY(waitPage(first, open) && waitPage(second, open));
        const int before = int(table.phones.room().buzzes().size());
        QVERIFY(browser_.tap(first, QStringLiteral("#buzz")));
        QTRY_COMPARE_WITH_TIMEOUT(noticeOn(table.game.form()).count(QStringLiteral("КОМАНДА")), 1,
                                  kWaitMs);
        QVERIFY(browser_.tap(second, QStringLiteral("#buzz")));
        QTRY_COMPARE_WITH_TIMEOUT(noticeOn(table.game.form()), QString::fromUtf8(shown), kWaitMs);
        Q_UNUSED(before);
    }
}

// A phone asleep (its tab frozen) misses a judgment and shows it at once on waking; a phone
// whose Wi-Fi went away comes back by itself with the same secret, and a press while it is
// away says it was not sent.
void TestPhonesBrowser::phoneAsleepOrOffTheWifiComesBack()
{
    PhonesAtTable table(kQuestions);
    std::unique_ptr<QWidget> panel(new PhonesPanel(table.phones));
    const QString owls = teamPhone(table, *panel, QStringLiteral("Совы"), 1);
    QVERIFY(!owls.isEmpty());
    browser_.call(QStringLiteral("Network.enable"), {}, owls);
    browser_.setFrozen(owls, true);
    table.game.play(1, '1');
    QCOMPARE(table.game.text(control::team1Score), QStringLiteral("1"));
    QElapsedTimer woken;
    woken.start();
    browser_.setFrozen(owls, false);
    QVERIFY(
        waitPage(owls, QStringLiteral("document.getElementById('teamScore').textContent == '1'")));
    qInfo("woken to the right score in %lld ms", woken.elapsed());
    // It is back on a connection of its own: the one it had before sleep is gone (Chromium
    // ends a frozen tab's; a phone's sleep may end it without a word).
    const QString created = QStringLiteral("Network.webSocketCreated");
    QTRY_COMPARE_WITH_TIMEOUT(browser_.events(owls, created), 1, kWaitMs);
    QVERIFY(waitPage(owls, QStringLiteral("document.getElementById('link').textContent == ''")));
    QVERIFY(table.phones.server().connected(table.phones.server().roster().phones().front().id));

    const QString address = table.phones.server().pageAddress();
    const quint16 port = quint16(QUrl(address).port());
    table.phones.server().stop();
    QVERIFY(waitPage(owls, QStringLiteral("document.getElementById('link').textContent != ''")));
    QVERIFY(browser_.tap(owls, QStringLiteral("#buzz")));
    QVERIFY(waitPage(owls, QStringLiteral("document.getElementById('teamNote').textContent"
                                          ".startsWith('Не отправлено')")));
    table.game.play(2, '1');
    QCOMPARE(table.phones.server().start(QHostAddress(QHostAddress::LocalHost), port), QString());
    QCOMPARE(table.phones.server().pageAddress(), address);
    QVERIFY(
        waitPage(owls, QStringLiteral("document.getElementById('teamScore').textContent == '2' && "
                                      "document.getElementById('link').textContent == ''")));
    QVERIFY(table.phones.server().connected(table.phones.server().roster().phones().front().id));
}

// A phone's sleep may end its connection without a word to either end: here the Wi-Fi stops
// carrying it and the board moves on. Nothing closes the connection, so only the page's own
// handler of the browser's word of waking starts a new one and shows the right score. (A
// frozen tab will not do: Chromium closes its connections on waking, and the page starts
// again from that alone.)
void TestPhonesBrowser::wokenPhoneLeavesAConnectionGoneSilent_data()
{
    QTest::addColumn<QString>("waking");
    QTest::newRow("resume") << QStringLiteral("document.dispatchEvent(new Event('resume'))");
    // Hidden for a while, then seen again; the page's clock is moved on by the sleep.
    QTest::newRow("visibilitychange") << QStringLiteral(
        "let hidden = true;"
        "Object.defineProperty(document, 'hidden', {configurable: true, get: () => hidden});"
        "document.dispatchEvent(new Event('visibilitychange'));"
        "const now = performance.now.bind(performance);"
        "performance.now = () => now() + 60000;"
        "hidden = false;"
        "document.dispatchEvent(new Event('visibilitychange'))");
    QTest::newRow("pageshow") << QStringLiteral(
        "window.dispatchEvent(new PageTransitionEvent('pageshow', {persisted: true}))");
    QTest::newRow("online") << QStringLiteral("window.dispatchEvent(new Event('online'))");
}

void TestPhonesBrowser::wokenPhoneLeavesAConnectionGoneSilent()
{
    QFETCH(QString, waking);
    PhonesAtTable table(kQuestions);
    WifiRelay wifi;
    QVERIFY(wifi.start(quint16(QUrl(table.phones.server().pageAddress()).port())));
    std::unique_ptr<QWidget> panel(new PhonesPanel(table.phones));
    const QString owls = teamPhone(table, *panel, QStringLiteral("Совы"), 1,
                                   QStringLiteral("http://127.0.0.1:%1/").arg(wifi.port()));
    QVERIFY(!owls.isEmpty());
    browser_.call(QStringLiteral("Network.enable"), {}, owls);
    wifi.fade();
    table.game.play(1, '1');
    browser_.evaluate(owls, waking);
    QVERIFY(
        waitPage(owls, QStringLiteral("document.getElementById('teamScore').textContent == '1' && "
                                      "document.getElementById('link').textContent == ''")));
    QCOMPARE(browser_.events(owls, QStringLiteral("Network.webSocketCreated")), 1);
    QVERIFY(table.phones.server().connected(table.phones.server().roster().phones().front().id));
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TestPhonesBrowser test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_phones_browser.moc"
