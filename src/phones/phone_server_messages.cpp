// What the server does with each message of a phone (phone_message.h).
#include "phones/phone_keys.h"
#include "phones/phone_link.h"
#include "phones/phone_room.h"
#include "phones/phone_server.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

const char* roleWord(const Phone& phone)
{
    return phone.role == Phone::Role::Host ? "host" : "team";
}

void send(QWebSocket& socket, const QJsonObject& message)
{
    socket.sendTextMessage(
        QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact)));
}

void refuse(QWebSocket& socket, const QString& why)
{
    send(socket, {{"t", "refused"}, {"why", why}});
}

const QString kTooMany =
    QStringLiteral("Слишком много неверных попыток с этого телефона. Подождите минуту.");

} // namespace

// Lets a link do only what its state allows. With no phone yet it may pair or say hello, and again
// after a refusal, which leaves it open. With a phone but not proven it is a candidate waiting for
// admit(), and whatever it sends closes it. Once proven it may only send commands.
void PhoneServer::received(Link& link, const QString& frame)
{
    if (link.closed)
        return;
    const std::optional<phone_message::Message> message = phone_message::read(frame.toUtf8());
    // The page never sends anything else: whoever does is no phone of ours.
    if (!message) {
        closeLink(link);
        return;
    }
    const bool known = !link.phone.isEmpty();
    switch (message->kind) {
    case phone_message::Kind::Pair: return known ? closeLink(link) : pair(link, *message);
    case phone_message::Kind::Hello: return known ? closeLink(link) : hello(link, *message);
    case phone_message::Kind::Command:
        return link.proven ? command(link, *message) : closeLink(link);
    }
}

void PhoneServer::pair(Link& link, const phone_message::Message& message)
{
    // The proof covers this connection's challenge and the phone's nonce, so one made for another
    // challenge does not fit here.
    const Pairing::Outcome outcome = pairing_.tryProof(
        link.device, phone_message::pairText(link.challenge, message.nonce), message.proof);
    if (outcome.verdict == Pairing::Verdict::TooMany)
        return refuse(*link.socket, kTooMany);
    if (outcome.verdict == Pairing::Verdict::Wrong)
        return refuse(*link.socket, QStringLiteral("Код не подошёл: он неверен, истёк или уже "
                                                   "взят. Возьмите новый на ноутбуке."));
    // Made now because the code is at hand only here. The roster keeps it with the phone until
    // welcome() hides the secret with it, which for a candidate comes only when the host admits
    // it.
    const QByteArray wrap =
        phone_keys::mac(outcome.code, phone_message::wrapText(link.challenge, message.nonce));
    emit phonesChanged(); // a code was taken: the console shows the new one
    if (outcome.role == Pairing::Role::Host) {
        const Phone& phone = roster_.addHost(wrap);
        // The host's phone before this one is paired no more.
        for (auto& other : links_)
            if (!other->phone.isEmpty() && !roster_.find(other->phone))
                closeLink(*other);
        // Set after the loop, during which this link still has no phone and is passed over.
        // closeLink() must not take links out of links_ while that loop walks them.
        link.phone = phone.id;
        return welcome(link, phone);
    }
    const Phone* waiting = roster_.addCandidate(message.name, wrap);
    if (!waiting)
        return refuse(*link.socket, QStringLiteral("Слишком много телефонов ждут ведущего."));
    // The link gets its phone but stays unproven: admit() can find it by id, while commands on it
    // are still turned away.
    link.phone = waiting->id;
    send(*link.socket, {{"t", "waiting"}});
    emit phonesChanged();
}

// The secret reaches the phone hidden by the key only it and the laptop could make.
void PhoneServer::welcome(Link& link, const Phone& phone)
{
    // Reached from pair() for the host's phone and from admit() for a team's. Numbering starts at
    // 0, so the first command has to carry 1.
    link.proven = true;
    link.seq = 0;
    send(*link.socket,
         {{"t", "paired"},
          {"id", QString::fromLatin1(phone.id.toHex())},
          {"key", QString::fromLatin1(phone_keys::mixed(phone.secret, phone.wrap).toHex())},
          {"role", roleWord(phone)}});
    sendState(link);
    sendPictures(link);
    emit phonesChanged();
}

bool PhoneServer::admit(const QByteArray& id, int team)
{
    // The link is looked up before the roster is touched: the secret can only go out over a live
    // connection, so a candidate without one stays waiting and the answer is false.
    Link* link = linkOf(id);
    if (!link || !roster_.admit(id, team))
        return false;
    welcome(*link, *roster_.find(id));
    return true;
}

void PhoneServer::remove(const QByteArray& id)
{
    // Serves paired and waiting phones alike, with or without a connection. The phone is told
    // before its link closes, since nothing can be sent afterwards.
    if (Link* link = linkOf(id)) {
        send(*link->socket, {{"t", "removed"}});
        closeLink(*link);
    }
    roster_.remove(id);
    emit phonesChanged();
}

void PhoneServer::hello(Link& link, const phone_message::Message& message)
{
    // Asked before the proof is looked at, so a device over its limit is refused even with a right
    // one.
    if (!pairing_.admitsTry(link.device))
        return refuse(*link.socket, kTooMany);
    const Phone* phone = roster_.find(message.id);
    // An id not in the roster, a phone not yet admitted and a wrong proof all count as a failure
    // and get the same answer, which does not say which it was.
    if (!phone || !phone->admitted ||
        !phone_keys::sameBytes(
            phone_keys::mac(phone->secret, phone_message::helloText(link.challenge)),
            message.proof)) {
        pairing_.countFailure(link.device);
        return send(*link.socket, {{"t", "unknown"}});
    }
    // The phone is back: its connection from before sleep, if the laptop still has it, ends.
    while (Link* before = linkOf(phone->id))
        closeLink(*before);
    // Set only after the loop, or linkOf() could find this very link and close it. The loop also
    // relies on linkOf() passing over links already closed.
    link.phone = phone->id;
    link.proven = true;
    link.seq = 0;
    send(*link.socket, {{"t", "welcome"}, {"role", roleWord(*phone)}});
    sendState(link);
    sendPictures(link);
    emit phonesChanged();
}

void PhoneServer::command(Link& link, const phone_message::Message& message)
{
    const Phone* phone = roster_.find(link.phone);
    // The number must be exactly the next one: after 4 only 5 passes, and a repeated 4 or a
    // skipped-to 6 closes the link. The phone is tested first because it may have left the roster,
    // and its secret is read further on.
    const bool genuine =
        phone && message.seq == link.seq + 1 &&
        phone_keys::sameBytes(
            phone_keys::mac(phone->secret,
                            phone_message::commandText(link.challenge, message.seq, message.body)),
            message.mac);
    if (!genuine)
        return closeLink(link);
    // The number is spent before the command runs, so it counts even when the ack says it was not
    // done.
    link.seq = message.seq;
    carryOut(link, *phone, message);
}

// The role is the roster's: a team's phone can only buzz, the host's only command.
void PhoneServer::carryOut(Link& link, const Phone& phone, const phone_message::Message& message)
{
    QJsonObject ack{{"t", "ack"}, {"seq", double(message.seq)}};
    QWebSocket& socket = *link.socket; // the command may close connections, never this one
    if (phone.role == Phone::Role::Host) {
        ack["done"] = room_.command(message.body);
    } else if (message.body == "buzz") {
        // A repeated buzz is acked with done false, yet its place is still sent. Anything else
        // from a team's phone is also acked as not done and leaves the link open.
        const int place = room_.buzz(phone.team);
        ack["done"] = place != BuzzOrder::kAgain;
        ack["place"] = place;
    } else {
        ack["done"] = false;
    }
    send(socket, ack);
}
