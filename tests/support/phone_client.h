#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QWebSocket>

#include <vector>

// A phone made of a bare WebSocket, speaking the page's protocol (phone_message.h) or
// anything a stranger might send instead. Waits for states, with the event loop running.
class PhoneClient : public QObject {
    Q_OBJECT
  public:
    // Connects to `server` ("ws://127.0.0.1:PORT/") with the page's `origin`; true once the
    // laptop's challenge is there.
    bool open(const QString& server, const QString& origin);
    bool closed() const { return socket_.state() == QAbstractSocket::UnconnectedState; }

    // Pairs with a code; the laptop's answer ("paired", "waiting", "refused").
    QString pair(const QByteArray& code, const QString& name = {});
    // Once paired on another connection: proves itself again; the answer ("welcome", ...).
    QString hello();
    // A signed tap; the laptop's acknowledgement, empty when none came.
    QJsonObject command(const QByteArray& body);
    // A signed tap, sent without waiting for its acknowledgement.
    void sendSigned(const QByteArray& body);
    // The frame of the next signed tap, not sent: for replaying and forging.
    QByteArray signedFrame(const QByteArray& body);
    void sendRaw(const QByteArray& frame);

    QByteArray id() const { return id_; }
    QByteArray secret() const { return secret_; }
    void setCredential(const QByteArray& id, const QByteArray& secret);
    // Messages received so far of kind `t`.
    std::vector<QJsonObject> received(const QString& t) const;
    // Waits for the next message of kind `t` after those seen; empty when none came.
    QJsonObject next(const QString& t);

  private:
    QString awaitOneOf(const QStringList& kinds);
    QWebSocket socket_;
    QByteArray challenge_;
    QByteArray code_;
    QByteArray nonce_;
    QByteArray id_;
    QByteArray secret_;
    qint64 seq_ = 0;
    std::vector<QJsonObject> messages_;
    std::size_t seen_ = 0;
};
