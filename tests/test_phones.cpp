// The phones in the room, without a browser: what the laptop reads from a phone, the codes
// and their tries, the buzzers' order, and phones made of bare WebSockets, the host's and the
// teams' and strangers', against a real board whose phones wait on the loopback.
#include "board_snapshot.h"
#include "idle_phone.h"
#include "phone_client.h"
#include "phones_at_table.h"

#include "app/phone_options.h"
#include "board/board_window.h"
#include "journal/journal.h"
#include "phones/buzz_order.h"
#include "phones/pairing.h"
#include "phones/phone_keys.h"
#include "phones/phone_message.h"
#include "phones/phones_panel.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>
#include <QTcpSocket>
#include <QtTest>

namespace {

// The listening TCP sockets of this process, from the kernel's tables.
int listeningSockets()
{
    QSet<QString> inodes;
    for (const QFileInfo& fd : QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::System))
        if (const QString target = fd.symLinkTarget(); target.contains(QLatin1String("socket:[")))
            inodes << target.section(QLatin1Char('['), 1).chopped(1);
    int count = 0;
    for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        QFile file(QString::fromLatin1(table));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& line : file.readAll().split('\n')) {
            const QList<QByteArray> fields = line.simplified().split(' ');
            if (fields.size() > 9 && fields[3] == "0A" &&
                inodes.contains(QString::fromLatin1(fields[9])))
                ++count;
        }
    }
    return count;
}

QString noticeOn(Form1& board)
{
    for (QLabel* label : board.controls().window()->findChildren<QLabel*>())
        if (label->isVisible() && label->text().startsWith(QStringLiteral("Кнопка:")))
            return label->text();
    return {};
}

QByteArray journalOf(GameSession& session)
{
    session.settleJournal(std::chrono::seconds(20));
    QFile file(session.journalPath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What the laptop answered to a signed tap.
QString answer(PhoneClient& phone, const QByteArray& body)
{
    const QJsonObject ack = phone.command(body);
    if (ack.isEmpty())
        return QStringLiteral("no answer");
    return ack["done"].toBool() ? QStringLiteral("done") : QStringLiteral("not done");
}

QByteArray hex(int bytes, char digit = 'a') { return QByteArray(2 * bytes, digit); }

// The host's phone connected and paired by the code of the console's QR code.
bool pairHost(PhonesAtTable& table, PhoneClient& host)
{
    return host.open(table.socketAddress(), table.origin()) &&
           host.pair(table.phones.server().hostPairingAddress().section("#p=", 1).toLatin1()) ==
               QStringLiteral("paired");
}

// The host's phone paired, and a captain's admitted to team 1.
void pairHostAndCaptain(PhonesAtTable& table, PhoneClient& host, PhoneClient& captain)
{
    PhoneServer& server = table.phones.server();
    QVERIFY(pairHost(table, host));
    QVERIFY(captain.open(table.socketAddress(), table.origin()));
    QCOMPARE(captain.pair(server.joinCode(), QStringLiteral("Капитан")), QStringLiteral("waiting"));
    QTRY_COMPARE(server.roster().phones().size(), std::size_t(2)); // the host's too
    QCOMPARE(server.roster().phones().back().name, QStringLiteral("Капитан"));
    QVERIFY(server.admit(server.roster().phones().back().id, 1));
    QCOMPARE(captain.next("paired").isEmpty(), false);
}

// The last picture message of that side a phone received, empty when it had none.
QJsonObject lastOf(PhoneClient& phone, const QString& side)
{
    const std::vector<QJsonObject> pictures = phone.received("picture");
    for (auto picture = pictures.rbegin(); picture != pictures.rend(); ++picture)
        if ((*picture)["side"].toString() == side)
            return *picture;
    return {};
}

// Its picture, null when it has none.
QImage lastPicture(PhoneClient& phone, const QString& side)
{
    const QString data = lastOf(phone, side)["data"].toString();
    return QImage::fromData(QByteArray::fromBase64(data.section(u',', 1).toLatin1()));
}

bool near(QColor seen, QColor meant)
{
    return std::abs(seen.red() - meant.red()) < 24 && std::abs(seen.green() - meant.green()) < 24 &&
           std::abs(seen.blue() - meant.blue()) < 24;
}

} // namespace

class TestPhones : public QObject {
    Q_OBJECT
  private slots:
    void macIsHmacSha256();
    void readerTakesOnlyItsForms_data();
    void readerTakesOnlyItsForms();
    void codeWorksOnceAndExpires();
    void wrongTriesCountPerDevice();
    void buzzersRankFirstPressesWhileOpen();
    void plainBoardOpensNoPort();
    void phonesOptionNamesTheAddress_data();
    void phonesOptionNamesTheAddress();
    void consoleSwitchTurnsPhonesOnAndOff();
    void hostPhoneTapsAreClicks();
    void hostPhonePausesAndAddsTime();
    void teamPhoneIsAdmittedAndBuzzes();
    void phonesShowTheNamesAndTheCountdown();
    void hostPhoneAloneSeesThePictures();
    void roomOfThirtyPhonesIsServed();
    void strangersChangeNothing_data();
    void strangersChangeNothing();
    void thousandPairingTriesLockOutNobodyElse();
    void removedPhoneIsHeardNoMore();
    void buzzesInJournalChangeNoGame();
};

// RFC 4231, test case 2: the page and the laptop must make the same codes.
void TestPhones::macIsHmacSha256()
{
    QCOMPARE(phone_keys::mac("Jefe", "what do ya want for nothing?").toHex(),
             QByteArray("5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"));
    QVERIFY(phone_keys::randomBytes(32) != phone_keys::randomBytes(32));
}

void TestPhones::readerTakesOnlyItsForms_data()
{
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<bool>("read");
    const QByteArray mac = hex(32);
    const QByteArray nonce = hex(16);
    QTest::newRow("pair") << QByteArray("{\"t\":\"pair\",\"nonce\":\"" + nonce + "\",\"proof\":\"" +
                                        mac + "\",\"name\":\"Совы\"}")
                          << true;
    QTest::newRow("hello") << QByteArray("{\"t\":\"hello\",\"id\":\"" + nonce + "\",\"proof\":\"" +
                                         mac + "\"}")
                           << true;
    QTest::newRow("cmd") << QByteArray("{\"t\":\"cmd\",\"seq\":3,\"body\":\"Command1\",\"mac\":\"" +
                                       mac + "\"}")
                         << true;
    QTest::newRow("a field more, a role")
        << QByteArray("{\"t\":\"hello\",\"id\":\"" + nonce + "\",\"proof\":\"" + mac +
                      "\",\"role\":\"host\"}")
        << false;
    QTest::newRow("capital hex") << QByteArray("{\"t\":\"hello\",\"id\":\"" + hex(16, 'A') +
                                               "\",\"proof\":\"" + mac + "\"}")
                                 << false;
    QTest::newRow("short proof") << QByteArray("{\"t\":\"hello\",\"id\":\"" + nonce +
                                               "\",\"proof\":\"" + hex(31) + "\"}")
                                 << false;
    QTest::newRow("seq 0") << QByteArray("{\"t\":\"cmd\",\"seq\":0,\"body\":\"buzz\",\"mac\":\"" +
                                         mac + "\"}")
                           << false;
    QTest::newRow("seq a fraction")
        << QByteArray("{\"t\":\"cmd\",\"seq\":1.5,\"body\":\"buzz\",\"mac\":\"" + mac + "\"}")
        << false;
    QTest::newRow("seq a text")
        << QByteArray("{\"t\":\"cmd\",\"seq\":\"1\",\"body\":\"buzz\",\"mac\":\"" + mac + "\"}")
        << false;
    QTest::newRow("body not a word")
        << QByteArray("{\"t\":\"cmd\",\"seq\":1,\"body\":\"buzz!\",\"mac\":\"" + mac + "\"}")
        << false;
    QTest::newRow("name too long")
        << QByteArray("{\"t\":\"pair\",\"nonce\":\"" + nonce + "\",\"proof\":\"" + mac +
                      "\",\"name\":\"" + QByteArray(25, 'x') + "\"}")
        << false;
    QTest::newRow("name with a line break")
        << QByteArray("{\"t\":\"pair\",\"nonce\":\"" + nonce + "\",\"proof\":\"" + mac +
                      "\",\"name\":\"a\\u0007b\"}")
        << false;
    QTest::newRow("unknown kind") << QByteArray("{\"t\":\"admin\"}") << false;
    QTest::newRow("an array") << QByteArray("[1,2]") << false;
    QTest::newRow("cut off") << QByteArray("{\"t\":\"hello\",\"id\":\"") << false;
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("oversized") << QByteArray("{\"t\":\"pair\",\"nonce\":\"" + nonce +
                                             "\",\"proof\":\"" + mac + "\",\"name\":\"x\"" +
                                             QByteArray(1100, ' ') + "}")
                               << false;
}

void TestPhones::readerTakesOnlyItsForms()
{
    QFETCH(QByteArray, frame);
    QFETCH(bool, read);
    QCOMPARE(phone_message::read(frame).has_value(), read);
}

// A code pairs once, and no more once its time is over.
void TestPhones::codeWorksOnceAndExpires()
{
    qint64 now = 1000;
    Pairing pairing([&now] { return now; });
    const QByteArray code = pairing.hostCode();
    QCOMPARE(code.size(), 32); // 128 bits in hex
    const auto proof = [](const QByteArray& key) { return phone_keys::mac(key, "text"); };
    const Pairing::Outcome first = pairing.tryProof("10.0.0.2", "text", proof(code));
    QCOMPARE(first.verdict, Pairing::Verdict::Paired);
    QCOMPARE(first.role, Pairing::Role::Host);
    QCOMPARE(pairing.tryProof("10.0.0.2", "text", proof(code)).verdict, Pairing::Verdict::Wrong);
    QVERIFY(pairing.hostCode() != code);

    const QByteArray join = pairing.joinCode();
    QCOMPARE(join.size(), 6);
    now += 10 * 60 * 1000; // ten minutes on
    QCOMPARE(pairing.tryProof("10.0.0.3", "text", proof(join)).verdict, Pairing::Verdict::Wrong);
    const QByteArray renewed = pairing.joinCode();
    QCOMPARE(pairing.tryProof("10.0.0.3", "text", proof(renewed)).role, Pairing::Role::Team);
}

// Ten wrong tries in a minute turn one device away, even with the right code, and no other.
void TestPhones::wrongTriesCountPerDevice()
{
    qint64 now = 0;
    Pairing pairing([&now] { return now; });
    const QByteArray right = phone_keys::mac(pairing.joinCode(), "t");
    for (int n = 0; n < 10; ++n)
        QCOMPARE(pairing.tryProof("10.0.0.66", "t", phone_keys::mac("000000", "t")).verdict,
                 Pairing::Verdict::Wrong);
    QCOMPARE(pairing.tryProof("10.0.0.66", "t", right).verdict, Pairing::Verdict::TooMany);
    QCOMPARE(pairing.tryProof("10.0.0.7", "t", right).verdict, Pairing::Verdict::Paired);
    now += 60 * 1000;
    QVERIFY(pairing.admitsTry("10.0.0.66"));
}

void TestPhones::buzzersRankFirstPressesWhileOpen()
{
    BuzzOrder order;
    QCOMPARE(order.press(1), BuzzOrder::kOutside);
    order.follow(true, 3);
    QCOMPARE(order.press(2), 1);
    QCOMPARE(order.press(2), BuzzOrder::kAgain);
    order.follow(true, 3); // the same question, read again
    QCOMPARE(order.press(1), 2);
    QCOMPARE(order.placeOf(1), 2);
    order.follow(false, 0);
    QCOMPARE(order.press(1), BuzzOrder::kOutside);
    QCOMPARE(order.placeOf(2), 1); // the places stay shown until the next question
    order.follow(true, 4);
    QCOMPARE(order.placeOf(2), 0);
}

// A board whose host never turned the phones on listens nowhere.
void TestPhones::plainBoardOpensNoPort()
{
    QTemporaryDir journals;
    GameDriver game(14, journals.path());
    const int before = listeningSockets();
    {
        Phones phones(game.form(), game.session(), {QHostAddress(QHostAddress::LocalHost), 0});
        QVERIFY(!phones.server().running());
        QCOMPARE(listeningSockets(), before);
        QCOMPARE(phones.start(), QString());
        QCOMPARE(listeningSockets(), before + 1);
        phones.stop();
        QCOMPARE(listeningSockets(), before);
    }
}

void TestPhones::phonesOptionNamesTheAddress_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("place"); // address:port, or empty for a usage fault
    QTest::newRow("no option: off") << QStringList() << QString("off");
    QTest::newRow("every address") << QStringList{"--phones"} << QString("0.0.0.0:8765");
    QTest::newRow("an address") << QStringList{"--phones=192.168.1.5"}
                                << QString("192.168.1.5:8765");
    QTest::newRow("and a port") << QStringList{"--phones", "127.0.0.1:9000"}
                                << QString("127.0.0.1:9000");
    QTest::newRow("a name") << QStringList{"--phones=localhost"} << QString();
    QTest::newRow("IPv6") << QStringList{"--phones=::1"} << QString();
    QTest::newRow("no port") << QStringList{"--phones=10.0.0.1:"} << QString();
    QTest::newRow("a port too large") << QStringList{"--phones=10.0.0.1:65536"} << QString();
    QTest::newRow("a signed port") << QStringList{"--phones=10.0.0.1:+80"} << QString();
}

void TestPhones::phonesOptionNamesTheAddress()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, place);
    command_line::Parsed parsed = command_line::parse(arguments);
    const PhoneOptions options = readPhoneOptions(parsed);
    if (place.isEmpty()) {
        QVERIFY(parsed.error.startsWith(QStringLiteral("после --phones= ожидается адрес")));
        return;
    }
    QCOMPARE(parsed.error, QString());
    QCOMPARE(
        options.on
            ? QStringLiteral("%1:%2").arg(options.place.address.toString()).arg(options.place.port)
            : QStringLiteral("off"),
        place);
}

// «Телефоны» on the console opens the port and shows the QR code with the address written
// out and the network it needs; pressed again, it closes the port.
void TestPhones::consoleSwitchTurnsPhonesOnAndOff()
{
    QTemporaryDir journals;
    GameDriver game(14, journals.path());
    Phones phones(game.form(), game.session(), {QHostAddress(QHostAddress::LocalHost), 0});
    std::unique_ptr<QWidget> panel(new PhonesPanel(phones));
    panel->show();
    const int before = listeningSockets();
    auto* turn = panel->findChild<QPushButton*>(QStringLiteral("phonesSwitch"));
    QVERIFY(turn);
    QCOMPARE(turn->text(), QStringLiteral("Телефоны"));
    QVERIFY(!panel->findChild<QLabel*>(QStringLiteral("phonesQr"))->isVisible());
    turn->click();
    QCOMPARE(listeningSockets(), before + 1);
    const auto* qr = panel->findChild<QLabel*>(QStringLiteral("phonesQr"));
    QVERIFY(qr->isVisible());
    QVERIFY(qr->pixmap().width() > 100);
    QVERIFY(panel->findChild<QLabel*>(QStringLiteral("phonesAddress"))
                ->text()
                .startsWith(QStringLiteral("Адрес страницы: http://127.0.0.1:")));
    QVERIFY(panel->findChild<QLabel*>(QStringLiteral("phonesNetwork"))
                ->text()
                .contains(QStringLiteral("в одной сети Wi-Fi")));
    QCOMPARE(panel->findChild<QLabel*>(QStringLiteral("phonesAddress"))->textFormat(),
             Qt::PlainText);
    turn->click();
    QCOMPARE(listeningSockets(), before);
    QVERIFY(!qr->isVisible());
}

// The host's phone presses the board's own buttons: a hidden or disabled one does nothing,
// and the board is the one a click gives.
void TestPhones::hostPhoneTapsAreClicks()
{
    PhonesAtTable table;
    QCOMPARE(table.fault, QString());
    PhoneClient host;
    QVERIFY(pairHost(table, host));
    GameDriver reference(14);
    QCOMPARE(answer(host, "Vyvod"), "not done"); // not shown yet
    QCOMPARE(answer(host, "Command3"), "done");
    reference.open(3);
    QCOMPARE(BoardSnapshot::of(table.game.form()).differences(BoardSnapshot::of(reference.form())),
             QString());
    QCOMPARE(answer(host, "Command3"), "not done"); // hidden now
    QCOMPARE(answer(host, "buzz"), "not done");     // no command of the host's
    const QJsonObject state = host.received("state").back();
    QCOMPARE(state["question"].toString(), QStringLiteral("Q3"));
    QCOMPARE(state["answer"].toString(), QStringLiteral("A3"));
    QCOMPARE(journalOf(table.game.session()).count("do Command3"), 1);
}

// The countdown's pause and ten seconds more from the host's phone are the console's: enabled
// only while a countdown is on, captioned as the console's button, journaled, and taken back
// by the phone's undo; the board stands as one whose host used the console.
void TestPhones::hostPhonePausesAndAddsTime()
{
    PhonesAtTable table;
    QCOMPARE(table.fault, QString());
    PhoneClient host;
    QVERIFY(pairHost(table, host));
    const auto button = [&host](const char* word) {
        const std::vector<QJsonObject> states = host.received("state");
        for (const QJsonValue value :
             states.empty() ? QJsonArray() : states.back()["buttons"].toArray())
            if (value["word"].toString() == QLatin1String(word))
                return value.toObject();
        return QJsonObject();
    };
    QCOMPARE(answer(host, "Pause"), "not done"); // no countdown yet
    QCOMPARE(answer(host, "PlusTen"), "not done");
    QTRY_COMPARE(button("Pause")["caption"].toString(), QStringLiteral("ПАУЗА"));
    QCOMPARE(button("Pause")["usable"].toBool(), false);

    QTemporaryDir journals;
    GameDriver reference(14, journals.path());
    QCOMPARE(answer(host, "Command3"), "done");
    QVERIFY(reference.form().controls().click(control::number3));
    table.game.tick();
    reference.tick();
    QTRY_COMPARE(button("Pause")["usable"].toBool(), true);
    QCOMPARE(button("PlusTen")["usable"].toBool(), true);
    QCOMPARE(answer(host, "Pause"), "done");
    QVERIFY(reference.session().pauseCountdown());
    QVERIFY(table.game.form().countdownPaused());
    QTRY_COMPARE(button("Pause")["caption"].toString(), QStringLiteral("ДАЛЬШЕ"));
    QCOMPARE(answer(host, "PlusTen"), "done");
    QVERIFY(reference.session().addCountdownTime());
    QCOMPARE(BoardSnapshot::of(table.game.form()).differences(BoardSnapshot::of(reference.form())),
             QString());
    const QByteArray journal = journalOf(table.game.session());
    QCOMPARE(journal.count("do Pause"), 1);
    QCOMPARE(journal.count("do PlusTen"), 1);

    QCOMPARE(answer(host, "undo"), "done");
    QVERIFY(reference.session().undo());
    QCOMPARE(BoardSnapshot::of(table.game.form()).differences(BoardSnapshot::of(reference.form())),
             QString());
    QVERIFY(table.game.form().countdownPaused()); // the pause stands; the ten seconds went
}

// A captain joins with the code, the host admits the phone to a team, and its presses are
// ranked while the question is open, shown on the board and kept in the journal; the phone
// never hears the answer.
void TestPhones::teamPhoneIsAdmittedAndBuzzes()
{
    PhonesAtTable table;
    PhoneServer& server = table.phones.server();
    PhoneClient team;
    QVERIFY(team.open(table.socketAddress(), table.origin()));
    QCOMPARE(team.pair(server.joinCode(), QStringLiteral("Совы")), QStringLiteral("waiting"));
    QCOMPARE(answer(team, "buzz"), "no answer"); // not heard before the host admits it
    PhoneClient captain;
    QVERIFY(captain.open(table.socketAddress(), table.origin()));
    QCOMPARE(captain.pair(server.joinCode(), QStringLiteral("Ежи")), QStringLiteral("waiting"));
    QCOMPARE(server.roster().phones().size(), std::size_t(1)); // the first one left unadmitted
    QCOMPARE(server.roster().phones().front().name, QStringLiteral("Ежи"));
    QVERIFY(server.admit(server.roster().phones().front().id, 2));
    QCOMPARE(captain.next("paired").isEmpty(), false);

    QCOMPARE(answer(captain, "buzz"), "done");
    QCOMPARE(captain.received("ack").back()["place"].toInt(), 0); // no question open
    QCOMPARE(noticeOn(table.game.form()), QString());
    table.game.open(5);
    QCOMPARE(answer(captain, "Command1"), "not done"); // a team only buzzes
    QCOMPARE(captain.command("buzz")["place"].toInt(), 1);
    QCOMPARE(noticeOn(table.game.form()), QStringLiteral("Кнопка: 2 КОМАНДА"));
    table.game.countDown();
    QCOMPARE(answer(captain, "Vyvod"), "not done"); // ОТВЕТ can be pressed, not by a team
    QVERIFY(table.game.shown(control::showAnswer));
    table.game.reveal();
    QCOMPARE(captain.command("buzz")["place"].toInt(), 0);
    const QByteArray journal = journalOf(table.game.session());
    QVERIFY(journal.contains(" buzz 2 0\n"));
    QVERIFY(journal.contains(" buzz 2 1\n"));
    QVERIFY(journal::read(journal).fault.isEmpty());
    for (const QJsonObject& state : captain.received("state"))
        QVERIFY2(!QJsonDocument(state).toJson().contains("A5"), "the answer reached a team");
}

// A team named on the console before the first question is named so on the phones: its
// own and the host's, whose countdown figure follows the board's; a team phone still never
// hears the answer.
void TestPhones::phonesShowTheNamesAndTheCountdown()
{
    PhonesAtTable table;
    PhoneClient host;
    PhoneClient captain;
    pairHostAndCaptain(table, host, captain);
    if (QTest::currentTestFailed())
        return;
    const auto last = [](PhoneClient& phone, const char* key) {
        const std::vector<QJsonObject> states = phone.received("state");
        return states.empty() ? QString() : states.back()[key].toString();
    };
    QTRY_COMPARE(last(captain, "team"), QStringLiteral("1 КОМАНДА"));

    QVERIFY(table.game.session().nameTeam(1, QStringLiteral("  <b>Зебра</b> ")));
    QTRY_COMPARE(last(captain, "team"), QStringLiteral("<b>Зебра</b>"));
    QTRY_COMPARE(last(host, "team1Name"), QStringLiteral("<b>Зебра</b>"));
    QCOMPARE(last(host, "team2Name"), QStringLiteral("2 КОМАНДА"));
    QCOMPARE(last(host, "team1"), QStringLiteral("<b>Зебра</b>: 0"));

    table.game.open(5);
    table.game.tick();
    QTRY_COMPARE(last(host, "countdown"), QStringLiteral("3"));
    table.game.countDown();
    const std::size_t before = captain.received("state").size();
    table.game.reveal();
    table.phones.refresh();
    QTRY_COMPARE(last(host, "answer"), QStringLiteral("A5"));
    QTRY_VERIFY(captain.received("state").size() > before); // the team heard of it too
    for (const QJsonObject& seen : captain.received("state"))
        QVERIFY2(!QJsonDocument(seen).toJson().contains("A5"), "the answer reached a team");
}

// The host's phone sees the question's picture from its number and the answer's from ОТВЕТ,
// each a small copy sent once, not again at the countdown's ticks; for a picture that cannot
// be shown, why not. A team's phone never receives a picture.
void TestPhones::hostPhoneAloneSeesThePictures()
{
    PhonesAtTable table;
    QTemporaryDir dir;
    QImage questionImage(960, 540, QImage::Format_RGB32);
    questionImage.fill(QColor(200, 30, 30));
    QImage answerImage(1200, 400, QImage::Format_RGB32);
    answerImage.fill(QColor(20, 160, 60));
    QVERIFY(questionImage.save(dir.filePath("question.png")));
    QVERIFY(answerImage.save(dir.filePath("answer.jpg")));
    Модуль1::pictures.folder = dir.path();
    Модуль1::pictures.set(PictureSide::Question, 3, QStringLiteral("question.png"));
    Модуль1::pictures.set(PictureSide::Answer, 3, QStringLiteral("answer.jpg"));
    Модуль1::pictures.set(PictureSide::Question, 4, QStringLiteral("missing.png"));
    PhoneClient host;
    PhoneClient captain;
    pairHostAndCaptain(table, host, captain);
    if (QTest::currentTestFailed())
        return;

    QCOMPARE(answer(host, "Command3"), "done");
    QTRY_COMPARE(lastPicture(host, "question").size(), QSize(480, 270));
    QVERIFY(near(lastPicture(host, "question").pixelColor(240, 135), QColor(200, 30, 30)));
    QVERIFY(lastPicture(host, "answer").isNull()); // not before ОТВЕТ
    const std::size_t sent = host.received("picture").size();
    table.game.tick();
    table.game.tick();
    QTRY_COMPARE(host.received("state").back()["countdown"].toString(), QStringLiteral("2"));
    QCOMPARE(answer(host, "buzz"), "not done"); // whatever the ticks sent is here before it
    QCOMPARE(host.received("picture").size(), sent);

    table.game.countDown();
    QCOMPARE(answer(host, "Vyvod"), "done");
    QTRY_COMPARE(lastPicture(host, "answer").size(), QSize(480, 160));
    QVERIFY(near(lastPicture(host, "answer").pixelColor(240, 80), QColor(20, 160, 60)));
    QCOMPARE(lastPicture(host, "question").size(), QSize(480, 270));
    QCOMPARE(answer(host, control::judgeTeam1.spelling()), "done");
    QCOMPARE(answer(host, "Command4"), "done");
    QTRY_VERIFY(
        lastOf(host, "question")["note"].toString().contains(QStringLiteral("не показывается")));
    QVERIFY(lastPicture(host, "question").isNull());
    QVERIFY(lastPicture(host, "answer").isNull());

    QCOMPARE(answer(captain, "buzz"), "done"); // all sent to the team is here before its ack
    QVERIFY(!captain.received("state").empty());
    QCOMPARE(captain.received("picture").size(), std::size_t(0));
}

// A class's phones at once, each from an address of its own: the host's, two buzzers a team,
// eight captains waiting for the host and seventeen phones on the join screen. All are held
// and the ones in the game are heard; one address holds at most eight phones that have not
// proven themselves, and the ninth does not keep the others out.
void TestPhones::roomOfThirtyPhonesIsServed()
{
    PhonesAtTable table;
    PhoneServer& server = table.phones.server();
    const quint16 port = quint16(QUrl(server.pageAddress()).port());
    PhoneClient host;
    QVERIFY(host.open(table.socketAddress(), table.origin()));
    QCOMPARE(host.pair(server.hostPairingAddress().section("#p=", 1).toLatin1()),
             QStringLiteral("paired"));
    std::vector<std::unique_ptr<PhoneClient>> captains;
    for (int n = 0; n < 12; ++n) {
        captains.push_back(std::make_unique<PhoneClient>());
        QVERIFY(captains.back()->open(table.socketAddress(), table.origin()));
        QCOMPARE(captains.back()->pair(server.joinCode(), QStringLiteral("Капитан %1").arg(n)),
                 QStringLiteral("waiting"));
        if (n < 4) {
            QVERIFY(server.admit(server.roster().phones().back().id, 1 + n / 2));
            QVERIFY(!captains.back()->next("paired").isEmpty());
        }
    }
    std::vector<std::unique_ptr<IdlePhone>> idle;
    const auto idleFrom = [&](const char* address) {
        idle.push_back(std::make_unique<IdlePhone>());
        return idle.back()->open(QHostAddress(QString::fromLatin1(address)), port, table.origin());
    };
    for (int n = 0; n < 8; ++n)
        QVERIFY(idleFrom("127.0.0.2"));
    QVERIFY(!idleFrom("127.0.0.2")); // the ninth phone of one address waiting to be told
    idle.pop_back();
    for (int n = 0; n < 8; ++n)
        QVERIFY(idleFrom("127.0.0.3"));
    QVERIFY(idleFrom("127.0.0.4"));
    QCOMPARE(1 + captains.size() + idle.size(), std::size_t(30));

    QCOMPARE(answer(host, "Command1"), "done");
    QVERIFY(table.game.form().questionOpen());
    QCOMPARE(captains[2]->command("buzz")["place"].toInt(), 1);
    QCOMPARE(captains[0]->command("buzz")["place"].toInt(), 2);
    QCOMPARE(captains[3]->command("buzz")["place"].toInt(), -1); // its team has pressed
    QCOMPARE(noticeOn(table.game.form()), QStringLiteral("Кнопка: 2 КОМАНДА, затем 1 КОМАНДА"));
    QCOMPARE(host.next("state")["question"].toString(), QStringLiteral("Q1"));
    for (std::size_t n = 0; n < captains.size(); ++n)
        QVERIFY2(!captains[n]->closed(), qPrintable(QStringLiteral("captain %1").arg(n)));
    for (std::size_t n = 0; n < idle.size(); ++n)
        QVERIFY2(idle[n]->connected(), qPrintable(QStringLiteral("idle phone %1").arg(n)));
}

void TestPhones::strangersChangeNothing_data()
{
    QTest::addColumn<QString>("stranger");
    for (const char* stranger :
         {"no credential", "guessed credential", "replayed", "forged", "wrong origin", "malformed",
          "oversized", "binary", "role", "replayed into the host's connection",
          "forged into the host's connection"})
        QTest::newRow(stranger) << QString::fromLatin1(stranger);
}

// Whatever a stranger sends, the board stays as it was and the host's phone goes on.
void TestPhones::strangersChangeNothing()
{
    QFETCH(QString, stranger);
    PhonesAtTable table;
    PhoneClient host;
    QVERIFY(pairHost(table, host));
    const QByteArray seen = host.signedFrame("Command2"); // on the Wi-Fi, before it arrives
    QCOMPARE(answer(host, "Command2"), "done");
    const BoardSnapshot before = BoardSnapshot::of(table.game.form());

    PhoneClient other;
    const bool opened = other.open(table.socketAddress(), stranger == "wrong origin"
                                                              ? QStringLiteral("http://evil.test")
                                                              : table.origin());
    QCOMPARE(opened, stranger != "wrong origin");
    if (stranger == "no credential") {
        other.sendRaw(seen);
    } else if (stranger == "guessed credential") {
        other.setCredential(phone_keys::randomBytes(16), phone_keys::randomBytes(32));
        QCOMPARE(other.hello(), QStringLiteral("unknown"));
        other.sendRaw(other.signedFrame("Vyvod"));
    } else if (stranger == "replayed") {
        other.sendRaw(seen); // on a connection of its own, with a challenge of its own
    } else if (stranger == "forged") {
        other.sendRaw(QByteArray(seen).replace("Command2", "Command4"));
    } else if (stranger == "malformed") {
        other.sendRaw("{\"t\":\"cmd\",\"seq\":1,\"body\":");
    } else if (stranger == "oversized") {
        other.sendRaw("{\"t\":\"cmd\",\"pad\":\"" + QByteArray(64 * 1024, 'x') + "\"}");
    } else if (stranger == "binary") {
        other.sendRaw(QByteArray(1, '\0'));
    } else if (stranger == "role") {
        other.sendRaw("{\"t\":\"hello\",\"id\":\"" + host.id().toHex() + "\",\"proof\":\"" +
                      QByteArray(64, '0') + "\",\"role\":\"host\"}");
    }
    const bool intoHost = stranger.endsWith(QLatin1String("the host's connection"));
    if (intoHost) // as if a device on the Wi-Fi slipped the frame into the host's stream
        host.sendRaw(stranger.startsWith(QLatin1String("replayed"))
                         ? seen
                         : host.signedFrame("Command4").replace("Command4", "Command5"));
    PhoneClient& attacked = intoHost ? host : other;
    if (opened)
        QTRY_VERIFY_WITH_TIMEOUT(attacked.closed() || !attacked.received("unknown").empty(), 20000);
    QCOMPARE(other.received("ack").size(), std::size_t(0));
    QCOMPARE(host.received("ack").size(), std::size_t(1));
    QCOMPARE(BoardSnapshot::of(table.game.form()).differences(before), QString());
    table.game.countDown();
    // The host's phone goes on, on a new connection when the stranger's frame closed its own.
    PhoneClient again;
    QVERIFY(again.open(table.socketAddress(), table.origin()));
    again.setCredential(host.id(), host.secret());
    QCOMPARE(again.hello(), QStringLiteral("welcome"));
    QCOMPARE(answer(again, "Vyvod"), "done");
    QCOMPARE(table.game.shown(control::judgeTeam1), true);
}

// A thousand tries at the join code from one device: it is turned away after ten, and the
// phones paired before go on, as does a captain on another device.
void TestPhones::thousandPairingTriesLockOutNobodyElse()
{
    qint64 now = 0;
    Pairing pairing([&now] { return now; });
    int refused = 0;
    for (int n = 0; n < 1000; ++n)
        refused += pairing
                       .tryProof("10.0.0.66", "t",
                                 phone_keys::mac(QByteArray::number(n).rightJustified(6, '0'), "t"))
                       .verdict == Pairing::Verdict::TooMany;
    QCOMPARE(refused, 990);
    QCOMPARE(pairing.tryProof("10.0.0.8", "t", phone_keys::mac(pairing.joinCode(), "t")).verdict,
             Pairing::Verdict::Paired);

    PhonesAtTable table;
    PhoneClient host;
    QVERIFY(pairHost(table, host));
    PhoneClient stranger;
    QVERIFY(stranger.open(table.socketAddress(), table.origin()));
    int answers = 0;
    for (int n = 0; n < 1000; ++n)
        answers += !stranger.pair(QByteArray::number(n).rightJustified(6, '0')).isEmpty();
    QCOMPARE(answers, 1000);
    QCOMPARE(stranger.received("waiting").size(), std::size_t(0));
    QCOMPARE(stranger.received("refused").back()["why"].toString().startsWith("Слишком"), true);
    QCOMPARE(answer(host, "Command1"), "done");
}

// The host removes a phone: it is told so, and nothing it sends is heard again.
void TestPhones::removedPhoneIsHeardNoMore()
{
    PhonesAtTable table;
    PhoneClient host;
    QVERIFY(pairHost(table, host));
    table.phones.server().remove(host.id());
    QCOMPARE(host.next("removed").isEmpty(), false);
    PhoneClient again;
    QVERIFY(again.open(table.socketAddress(), table.origin()));
    again.setCredential(host.id(), host.secret());
    QCOMPARE(again.hello(), QStringLiteral("unknown"));
    QVERIFY(table.game.shown(control::number1));
}

// Buzzes are kept in the journal and change nothing of the game it holds: the same journal
// without them, as one written before there were buzzers, reads to the same game.
void TestPhones::buzzesInJournalChangeNoGame()
{
    const QByteArray opening =
        journal::openingLines({QDateTime(QDate(2027, 1, 3), QTime(1, 2, 3), Qt::UTC),
                               {"/quiz/tur", QByteArray(64, 'a')}});
    const QByteArray steps = journal::stepLine("Command1") + journal::stepLine("Timer1") +
                             journal::stepLine("Vyvod") + journal::stepLine("Command7");
    const journal::Contents plain = journal::read(opening + steps);
    const journal::Contents buzzed =
        journal::read(opening + journal::buzzLine(1, 0) + journal::stepLine("Command1") +
                      journal::buzzLine(2, 1) + journal::buzzLine(1, 2) +
                      steps.mid(journal::stepLine("Command1").size()));
    QCOMPARE(plain.fault, QString());
    QCOMPARE(buzzed.fault, QString());
    QCOMPARE(buzzed.timeline.score(), plain.timeline.score());
    QCOMPARE(buzzed.timeline.score().team1, 1);
    QByteArray misspelled = journal::buzzLine(3, 1);
    QVERIFY(!journal::read(opening + misspelled + steps).fault.isEmpty());
}

QTEST_MAIN(TestPhones)
#include "test_phones.moc"
