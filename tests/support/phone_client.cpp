#include "phone_client.h"

#include "event_wait.h"

#include "phones/phone_keys.h"
#include "phones/phone_message.h"

#include <QJsonDocument>
#include <QNetworkRequest>

namespace {

QByteArray json(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

} // namespace

bool PhoneClient::open(const QString& server, const QString& origin)
{
    connect(&socket_, &QWebSocket::textMessageReceived, this, [this](const QString& text) {
        const QJsonObject message = QJsonDocument::fromJson(text.toUtf8()).object();
        if (message["t"] == QLatin1String("challenge"))
            challenge_ = QByteArray::fromHex(message["nonce"].toString().toLatin1());
        if (message["t"] == QLatin1String("paired")) {
            id_ = QByteArray::fromHex(message["id"].toString().toLatin1());
            secret_ = phone_keys::mixed(
                QByteArray::fromHex(message["key"].toString().toLatin1()),
                phone_keys::mac(code_, phone_message::wrapText(challenge_, nonce_)));
        }
        messages_.push_back(message);
    });
    QNetworkRequest request{QUrl(server)};
    request.setRawHeader("Origin", origin.toUtf8());
    socket_.open(request);
    return waitWithEvents([this] { return !challenge_.isEmpty() || closed(); }) &&
           !challenge_.isEmpty();
}

std::vector<QJsonObject> PhoneClient::received(const QString& t) const
{
    std::vector<QJsonObject> found;
    for (const QJsonObject& message : messages_)
        if (message["t"] == t)
            found.push_back(message);
    return found;
}

QJsonObject PhoneClient::next(const QString& t)
{
    QJsonObject found;
    waitWithEvents([&] {
        for (; seen_ < messages_.size(); ++seen_)
            if (messages_[seen_]["t"] == t) {
                found = messages_[seen_++];
                return true;
            }
        return closed();
    });
    return found;
}

QString PhoneClient::pair(const QByteArray& code, const QString& name)
{
    code_ = code;
    nonce_ = phone_keys::randomBytes(phone_keys::kNonceBytes);
    const QByteArray proof = phone_keys::mac(code, phone_message::pairText(challenge_, nonce_));
    sendRaw(json({{"t", "pair"},
                  {"nonce", QString::fromLatin1(nonce_.toHex())},
                  {"proof", QString::fromLatin1(proof.toHex())},
                  {"name", name}}));
    return awaitOneOf({"paired", "waiting", "refused"});
}

// The kind of the first message from here on that is one of `kinds`; empty if the connection
// closes first.
QString PhoneClient::awaitOneOf(const QStringList& kinds)
{
    QString answer;
    waitWithEvents([&] {
        for (; seen_ < messages_.size(); ++seen_) {
            const QString t = messages_[seen_]["t"].toString();
            if (kinds.contains(t)) {
                answer = t;
                ++seen_;
                return true;
            }
        }
        return closed();
    });
    return answer;
}

QString PhoneClient::hello()
{
    const QByteArray proof = phone_keys::mac(secret_, phone_message::helloText(challenge_));
    sendRaw(json({{"t", "hello"},
                  {"id", QString::fromLatin1(id_.toHex())},
                  {"proof", QString::fromLatin1(proof.toHex())}}));
    return awaitOneOf({"welcome", "unknown", "refused"});
}

QByteArray PhoneClient::signedFrame(const QByteArray& body)
{
    const qint64 seq = seq_ + 1;
    const QByteArray mac =
        phone_keys::mac(secret_, phone_message::commandText(challenge_, seq, body));
    return json({{"t", "cmd"},
                 {"seq", double(seq)},
                 {"body", QString::fromLatin1(body)},
                 {"mac", QString::fromLatin1(mac.toHex())}});
}

void PhoneClient::sendSigned(const QByteArray& body)
{
    sendRaw(signedFrame(body));
    ++seq_;
}

QJsonObject PhoneClient::command(const QByteArray& body)
{
    sendSigned(body);
    return next(QStringLiteral("ack"));
}

void PhoneClient::sendRaw(const QByteArray& frame)
{
    socket_.sendTextMessage(QString::fromUtf8(frame));
}

void PhoneClient::setCredential(const QByteArray& id, const QByteArray& secret)
{
    id_ = id;
    secret_ = secret;
}
