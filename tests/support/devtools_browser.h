#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QWebSocket>

#include <map>
#include <memory>

// Headless Chromium from the system, driven through its DevTools protocol: each tab is a
// phone of its own (its own storage and cookies), at a phone's size, tapped where a finger
// would tap. Every call waits for the browser's answer while the test's own event loop runs,
// so a server in the test goes on serving the page meanwhile.
class DevToolsBrowser : public QObject {
    Q_OBJECT
  public:
    static constexpr int kPhoneWidth = 390;
    static constexpr int kPhoneHeight = 844;
    static constexpr int kWaitMs = 60000; // for the browser, however busy the machine

    DevToolsBrowser();
    ~DevToolsBrowser() override;

    // Empty when the browser is up, else why not.
    QString start();

    // A new tab in a context of its own, at a phone's size, showing `url`; its session.
    QString openPhone(const QString& url);
    // The value of a JavaScript expression in the tab.
    QJsonValue evaluate(const QString& session, const QString& expression);
    // A tap at the middle of the element that `selector` finds; false when there is none.
    bool tap(const QString& session, const QString& selector);
    // The same, sent without waiting for the browser: two taps of two phones at once.
    void tapSoon(const QString& session, const QString& selector);
    // The page frozen as a phone asleep, and woken.
    void setFrozen(const QString& session, bool frozen);
    // The tab's picture as PNG.
    QByteArray screenshot(const QString& session);

    // How many events of `method` ("Network.webSocketCreated") the tab has sent since its
    // domain was enabled.
    int events(const QString& session, const QString& method) const;

    // A text as a JavaScript string.
    static QString literal(const QString& text);

    // A method of the protocol; its result, or an empty object after kWaitMs.
    QJsonObject call(const QString& method, const QJsonObject& params = {},
                     const QString& session = {});
    int send(const QString& method, const QJsonObject& params, const QString& session);

  private:
    void press(const QString& session, const QJsonArray& centre, bool wait);

    QTemporaryDir profile_;
    QProcess process_;
    QWebSocket socket_;
    int next_ = 0;
    std::map<int, QJsonObject> replies_;
    std::map<std::pair<QString, QString>, int> events_; // session and method
};
