/*
 * Runs headless Chromium as a child process and exchanges JSON with it over one WebSocket. send()
 * gives each command a fresh id, the reply is filed under that id, and call() handles events until
 * it turns up. Messages without an id are events and only raise a counter for their session and
 * method. start() has to succeed first, as it opens the socket; openPhone() then yields the
 * session string that the page methods send along with their commands.
 */
#include "devtools_browser.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStandardPaths>
#include <QThread>

namespace {

// Waits for `done` while events are handled, at most DevToolsBrowser::kWaitMs.
template <typename Done>
bool waitFor(Done done)
{
    QDeadlineTimer deadline(DevToolsBrowser::kWaitMs);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    // Asked once more, so that a condition met by the last events handled still counts when the
    // deadline has passed meanwhile.
    return done();
}

QString chromium()
{
    // The search path comes first; the fixed path is tried only when nothing is found there.
    const QString found = QStandardPaths::findExecutable(QStringLiteral("chromium"));
    return found.isEmpty() ? QStringLiteral("/usr/bin/chromium") : found;
}

} // namespace

DevToolsBrowser::DevToolsBrowser()
{
    // Replies and events come through the same socket, and only a reply has an id. An event of the
    // browser itself has no sessionId and is counted under an empty session.
    connect(&socket_, &QWebSocket::textMessageReceived, this, [this](const QString& text) {
        const QJsonObject message = QJsonDocument::fromJson(text.toUtf8()).object();
        if (message.contains(QLatin1String("id")))
            replies_[message["id"].toInt()] = message;
        else
            ++events_[{message["sessionId"].toString(), message["method"].toString()}];
    });
}

// The browser closed as a user would, so that it leaves its profile for the folder to remove.
DevToolsBrowser::~DevToolsBrowser()
{
    if (socket_.state() == QAbstractSocket::ConnectedState)
        send(QStringLiteral("Browser.close"), {}, {});
    // Pushes the close command out now: the blocking wait below does not run the event loop that
    // would otherwise send it.
    socket_.flush();
    // The browser gets 15 seconds (60000 / 4 ms) to end by itself before it is killed. The second
    // wait sees a killed one out, so that the process is gone before the member profile_ removes
    // its folder.
    if (!process_.waitForFinished(kWaitMs / 4))
        process_.kill();
    process_.waitForFinished();
}

QString DevToolsBrowser::start()
{
    if (!profile_.isValid())
        return QStringLiteral("no folder for the browser's profile");
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Port 0 lets the system choose a free port, so browsers running side by side do not collide;
    // the port chosen is read from the file below.
    process_.start(chromium(), {QStringLiteral("--headless=new"), QStringLiteral("--no-sandbox"),
                                QStringLiteral("--disable-gpu"), QStringLiteral("--no-first-run"),
                                QStringLiteral("--disable-background-networking"),
                                QStringLiteral("--remote-debugging-address=127.0.0.1"),
                                QStringLiteral("--remote-debugging-port=0"),
                                QStringLiteral("--user-data-dir=") + profile_.path(),
                                QStringLiteral("about:blank")});
    if (!process_.waitForStarted())
        return QStringLiteral("chromium did not start: ") + process_.errorString();
    // The browser writes its port and the browser's own target to this file once it listens.
    QFile active(profile_.filePath(QStringLiteral("DevToolsActivePort")));
    QList<QByteArray> lines;
    waitFor([&] {
        if (active.open(QIODevice::ReadOnly)) {
            lines = active.readAll().split('\n');
            active.close();
        }
        // A half-written file is read again on the next round: "40123\n" splits into "40123" and
        // an empty second line, so the wait goes on until the target's path is there too.
        return lines.size() >= 2 && !lines[1].isEmpty();
    });
    if (lines.size() < 2)
        return QStringLiteral("chromium wrote no DevToolsActivePort");
    socket_.open(QUrl(QStringLiteral("ws://127.0.0.1:%1%2")
                          .arg(QString::fromLatin1(lines[0]), QString::fromLatin1(lines[1]))));
    if (!waitFor([this] { return socket_.state() == QAbstractSocket::ConnectedState; }))
        return QStringLiteral("no DevTools connection: ") + socket_.errorString();
    return {};
}

int DevToolsBrowser::send(const QString& method, const QJsonObject& params, const QString& session)
{
    // Ids count up from 1 and are not reused, so a reply that comes after its call() gave up
    // cannot be taken for that of a later command.
    const int id = ++next_;
    QJsonObject message{{"id", id}, {"method", method}, {"params", params}};
    // Without a sessionId the command goes to the browser itself, with one to the tab attached
    // under it.
    if (!session.isEmpty())
        message["sessionId"] = session;
    socket_.sendTextMessage(
        QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact)));
    return id;
}

QJsonObject DevToolsBrowser::call(const QString& method, const QJsonObject& params,
                                  const QString& session)
{
    const int id = send(method, params, session);
    waitFor([this, id] { return replies_.count(id) != 0; });
    const auto found = replies_.find(id);
    if (found == replies_.end())
        return {};
    // Copied before the erase, which destroys the entry that `found` points to.
    const QJsonObject reply = found->second;
    replies_.erase(found);
    // An error reply has no "result", so the caller gets the same empty object as after a timeout;
    // the warning tells the two apart.
    if (reply.contains(QLatin1String("error")))
        qWarning("DevTools %s: %s", qPrintable(method),
                 QJsonDocument(reply["error"].toObject()).toJson().constData());
    return reply["result"].toObject();
}

QString DevToolsBrowser::openPhone(const QString& url)
{
    const QString context = call("Target.createBrowserContext")["browserContextId"].toString();
    const QString target = call("Target.createTarget",
                                {{"url", "about:blank"}, {"browserContextId", context}})["targetId"]
                               .toString();
    // With flatten, the tab's messages travel over this same socket, marked with their sessionId,
    // which send() and the event counter rely on.
    const QString session =
        call("Target.attachToTarget", {{"targetId", target}, {"flatten", true}})["sessionId"]
            .toString();
    // Set before the navigation, so that the page is laid out at phone size from its first load.
    // At scale 2 the 390 x 844 page is drawn with 780 x 1688 pixels.
    call("Emulation.setDeviceMetricsOverride",
         {{"width", kPhoneWidth},
          {"height", kPhoneHeight},
          {"deviceScaleFactor", 2},
          {"mobile", true}},
         session);
    // Enabled before the navigation, so that the Page events of the first load are counted too.
    // The reply to Page.navigate does not mean that the page has loaded; a caller that needs its
    // content has to wait for it.
    call("Page.enable", {}, session);
    call("Page.navigate", {{"url", url}}, session);
    return session;
}

int DevToolsBrowser::events(const QString& session, const QString& method) const
{
    // An event not seen yet counts as 0 and leaves no entry behind. Counts grow only while events
    // are handled, so a caller waiting for one must keep the event loop running.
    const auto found = events_.find({session, method});
    return found == events_.end() ? 0 : found->second;
}

QString DevToolsBrowser::literal(const QString& text)
{
    // The text is put in an array, since a JSON document holds an array or an object, and the
    // brackets are cut off again: a"b becomes ["a\"b"], then "a\"b".
    return QString::fromUtf8(QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact))
        .mid(1)
        .chopped(1);
}

QJsonValue DevToolsBrowser::evaluate(const QString& session, const QString& expression)
{
    // returnByValue brings the value itself instead of a handle to an object in the page. After a
    // timeout or an error the result is an undefined value.
    return call("Runtime.evaluate", {{"expression", expression}, {"returnByValue", true}},
                session)["result"]
        .toObject()["value"];
}

namespace {

// The middle in the viewport's CSS pixels, as the mouse events take it: left 20, width 100, top
// 200 and height 40 give [70, 220]. No match gives null, which tap() sees as an empty array.
QString centreOf(const QString& selector)
{
    return QStringLiteral("(() => { const e = document.querySelector(%1); if (!e) return null;"
                          " const r = e.getBoundingClientRect();"
                          " return [r.left + r.width / 2, r.top + r.height / 2]; })()")
        .arg(DevToolsBrowser::literal(selector));
}

} // namespace

// A press and a release of the finger at the element's middle.
void DevToolsBrowser::press(const QString& session, const QJsonArray& centre, bool wait)
{
    for (const char* type : {"mousePressed", "mouseReleased"}) {
        const QJsonObject params{{"type", type},     {"x", centre[0]},  {"y", centre[1]},
                                 {"button", "left"}, {"clickCount", 1}, {"pointerType", "touch"}};
        // Waiting makes the page take the press before the release is sent. Without it both go out
        // back to back, still in order, as they share one socket.
        if (wait)
            call("Input.dispatchMouseEvent", params, session);
        else
            send("Input.dispatchMouseEvent", params, session);
    }
}

bool DevToolsBrowser::tap(const QString& session, const QString& selector)
{
    const QJsonArray centre = evaluate(session, centreOf(selector)).toArray();
    if (centre.size() != 2)
        return false;
    press(session, centre, true);
    return true;
}

void DevToolsBrowser::tapSoon(const QString& session, const QString& selector)
{
    // Only the press and release go unawaited: finding the middle still waits for the page, and
    // the element must be there.
    press(session, evaluate(session, centreOf(selector)).toArray(), false);
}

void DevToolsBrowser::setFrozen(const QString& session, bool frozen)
{
    call("Page.setWebLifecycleState", {{"state", frozen ? "frozen" : "active"}}, session);
}

QByteArray DevToolsBrowser::screenshot(const QString& session)
{
    // The picture comes as base64 text; a failed call leaves an empty array.
    return QByteArray::fromBase64(
        call("Page.captureScreenshot", {{"format", "png"}}, session)["data"].toString().toLatin1());
}
