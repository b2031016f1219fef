#pragma once

#include "phones/pairing.h"
#include "phones/phone_message.h"
#include "phones/phone_roster.h"
#include "questions/picture_names.h"

#include <QHostAddress>
#include <QObject>
#include <QSet>
#include <QString>

#include <memory>
#include <vector>

class PhoneRoom;
struct PhoneLink;
class QHttpServer;
class QJsonObject;
class QWebSocket;

// The phones' side of the laptop: the page, served over HTTP, and one WebSocket a phone, at
// kSocketPath (a path the page's routes leave free, which is how Qt's server hands a request
// on to WebSockets).
// Off until start(); stop() closes the port and every phone's connection.
//
// A connection is trusted with nothing until it proves itself. The laptop opens each one with
// a challenge of its own; the phone answers with a pairing code's proof or, once paired, its
// secret's (phone_message.h); every tap after that carries the next number of the connection
// and a code over it made with the secret. A connection from a page of another origin is
// closed unread. Nothing of a code or a secret is ever logged.
class PhoneServer : public QObject {
    Q_OBJECT
  public:
    static constexpr quint16 kDefaultPort = 8765;
    static constexpr char kSocketPath[] = "/socket";

    explicit PhoneServer(PhoneRoom& room, Pairing::Clock clock = {}, QObject* parent = nullptr);
    ~PhoneServer() override;

    // Listens on `address` (any of the laptop's when it is QHostAddress::Any) at `port`, or
    // on a port the system picks when that one is taken; the empty text, or why not.
    QString start(const QHostAddress& address, quint16 port = kDefaultPort);
    void stop();
    bool running() const { return bool(http_); }

    // The page's address as a phone types it: http://ADDRESS:PORT/
    QString pageAddress() const;
    // The page's address with the host's pairing code, for the console's QR code only.
    QString hostPairingAddress();
    QByteArray joinCode() { return pairing_.joinCode(); }
    void renewHostCode();

    const PhoneRoster& roster() const { return roster_; }
    // Whether a phone of the roster has a connection now.
    bool connected(const QByteArray& id) const;
    bool admit(const QByteArray& id, int team);
    void remove(const QByteArray& id);

  signals:
    // The roster, a phone's connection or the codes changed: the console shows them again.
    void phonesChanged();

  private:
    using Link = PhoneLink;

    void accept();
    void received(Link& link, const QString& frame);
    void pair(Link& link, const phone_message::Message& message);
    void hello(Link& link, const phone_message::Message& message);
    void command(Link& link, const phone_message::Message& message);
    void carryOut(Link& link, const Phone& phone, const phone_message::Message& message);
    void welcome(Link& link, const Phone& phone);
    const Phone* provenPhone(const Link& link) const;
    void sendState(Link& link);
    void sendPicture(Link& link, PictureSide side);
    void sendPictures(Link& link);
    void sendMessage(Link& link, const QJsonObject& message);
    void broadcast();
    void broadcastPicture(PictureSide side);
    void closeLink(Link& link);
    void dropClosed();
    Link* linkOf(const QByteArray& id);

    PhoneRoom& room_;
    Pairing pairing_;
    PhoneRoster roster_;
    std::unique_ptr<QHttpServer> http_;
    QHostAddress address_;
    quint16 port_ = 0;
    QSet<QString> origins_;
    std::vector<std::unique_ptr<Link>> links_;
};
