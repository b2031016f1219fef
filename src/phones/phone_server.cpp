/*
 * Serves the phones' page over HTTP and keeps a WebSocket link for each connected phone. start()
 * opens the port, fixes the accepted origins and sets up the routes; accept() then admits each
 * socket under the limits and sends it a challenge. Once a link is proven, the room's signals
 * drive broadcast() and broadcastPicture(), which send by role. Closing has two steps: a link is
 * marked closed at once, and dropClosed() frees it later, so that code still using the link or
 * looping over the links is not left with a dangling one.
 */
#include "phones/phone_server.h"

#include "phones/phone_keys.h"
#include "phones/phone_link.h"
#include "phones/phone_room.h"

#include <QFile>
#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QHttpServerResponse>
#include <QJsonDocument>
#include <QNetworkInterface>
#include <QTimer>

#include <algorithm>

namespace {

// A device's connections that have not proven themselves yet; more are closed unread.
constexpr int kMostUnproven = 8;
// Bounds the links of all devices together. A closed link still counts until dropClosed() removes
// it.
constexpr int kMostLinks = 96;

QByteArray pageFile(const char* name)
{
    // The page's files are compiled in as Qt resources; one that does not open gives an empty
    // body.
    QFile file(QStringLiteral(":/phones/page/") + QString::fromLatin1(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString origin(const QHostAddress& address, quint16 port)
{
    // No slash at the end: accept() compares this text with the origin a browser reports.
    // pageAddress() adds the slash itself.
    return QStringLiteral("http://%1:%2").arg(address.toString()).arg(port);
}

// The laptop's own IPv4 addresses, those on a network first.
QList<QHostAddress> ownAddresses()
{
    QList<QHostAddress> found;
    for (const QHostAddress& address : QNetworkInterface::allAddresses())
        if (address.protocol() == QAbstractSocket::IPv4Protocol)
            found << address;
    // The partition is stable, so the system's order holds within each half, and pageAddress() can
    // show the first entry.
    std::stable_partition(found.begin(), found.end(),
                          [](const QHostAddress& address) { return !address.isLoopback(); });
    return found;
}

} // namespace

PhoneServer::PhoneServer(PhoneRoom& room, Pairing::Clock clock, QObject* parent)
    : QObject(parent), room_(room), pairing_(std::move(clock))
{
    // Connected once for the server's whole life: while it is stopped there are no links, and the
    // broadcasts send nothing.
    connect(&room_, &PhoneRoom::changed, this, &PhoneServer::broadcast);
    connect(&room_.pictures(), &HostPictures::changed, this, &PhoneServer::broadcastPicture);
}

// Nobody hears of the phones' going: whoever listened may be going too.
PhoneServer::~PhoneServer()
{
    blockSignals(true);
    stop();
}

// Returns an empty string on success and otherwise the reason to show. After a failure the server
// stays stopped, since the old one was closed first and the new one is dropped on return.
QString PhoneServer::start(const QHostAddress& address, quint16 port)
{
    stop();
    auto http = std::make_unique<QHttpServer>();
    // connect-src comes last on purpose: the WebSocket addresses appended below extend that
    // directive.
    QString security = QStringLiteral("default-src 'self'; img-src 'self' data:; "
                                      "frame-ancestors 'none'; connect-src 'self'");
    // serve() is used within start() and may refer to security, but the handler it returns
    // outlives start() and so holds a copy. The file is read anew at each request.
    const auto serve = [&security](const char* name, const char* type) {
        return [name, type, security] {
            QHttpServerResponse response(type, pageFile(name));
            response.setHeader("Content-Security-Policy", security.toUtf8());
            response.setHeader("Cache-Control", "no-store");
            response.setHeader("X-Content-Type-Options", "nosniff");
            response.setHeader("Referrer-Policy", "no-referrer");
            return response;
        };
    };
    quint16 listening = http->listen(address, port);
    // When the wanted port cannot be had, port 0 asks the system for any free one. If 0 was wanted
    // from the start, a second try would be the same.
    if (listening == 0 && port != 0)
        listening = http->listen(address, 0);
    if (listening == 0)
        return QStringLiteral("порт для телефонов не открылся на адресе %1")
            .arg(address.toString());
    address_ = address;
    port_ = listening;
    origins_.clear();
    // Listening on every interface means a phone may arrive by any of the laptop's addresses, so
    // each becomes an accepted origin.
    const QList<QHostAddress> addresses =
        address == QHostAddress(QHostAddress::Any) ? ownAddresses() : QList<QHostAddress>{address};
    for (const QHostAddress& own : addresses) {
        origins_ << origin(own, port_);
        security += QStringLiteral(" ws://%1:%2").arg(own.toString()).arg(port_);
    }
    // serve() copies the policy when it is called, so these routes must come after the loop that
    // completes it.
    http->route("/", serve("phone.html", "text/html; charset=utf-8"));
    http->route("/phone.js", serve("phone.js", "text/javascript; charset=utf-8"));
    http->route("/phone.css", serve("phone.css", "text/css; charset=utf-8"));
    // Qt hands a request on to WebSockets only when a route takes it and answers nothing.
    http->route(kSocketPath, [](const QHttpServerRequest& request, QHttpServerResponder&& answer) {
        // A plain request gets 404; an upgrade is left unanswered.
        if (request.value("upgrade").compare("websocket", Qt::CaseInsensitive) != 0)
            answer.write(QHttpServerResponder::StatusCode::NotFound);
    });
    connect(http.get(), &QHttpServer::newWebSocketConnection, this, &PhoneServer::accept);
    http_ = std::move(http);
    // Picture copies are prepared only from here until stop().
    room_.pictures().setOn(true);
    emit phonesChanged();
    return {};
}

void PhoneServer::stop()
{
    // closeLink() leaves links_ as it is, so this loop is sound; dropClosed() then frees the links
    // without waiting for the timers, which later find nothing to do. Admitted phones stay in the
    // roster.
    for (auto& link : links_)
        closeLink(*link);
    dropClosed();
    http_.reset();
    port_ = 0;
    room_.pictures().setOn(false);
}

QString PhoneServer::pageAddress() const
{
    if (!running())
        return {};
    const QList<QHostAddress> own = ownAddresses();
    // The wildcard address is no place a phone could open, so one of the laptop's own is shown
    // instead, off the loopback if there is one.
    const QHostAddress shown =
        address_ == QHostAddress(QHostAddress::Any) && !own.isEmpty() ? own.front() : address_;
    return origin(shown, port_) + QLatin1Char('/');
}

QString PhoneServer::hostPairingAddress()
{
    // After '#': a browser never sends it over the network.
    return pageAddress() + QStringLiteral("#p=") + QString::fromLatin1(pairing_.hostCode());
}

void PhoneServer::renewHostCode()
{
    // The old code stops pairing at once; the new one is made when hostPairingAddress() is next
    // read.
    pairing_.renewHostCode();
    emit phonesChanged();
}

void PhoneServer::accept()
{
    // Takes all the connections that are waiting, not just one per signal.
    while (http_ && http_->hasPendingWebSocketConnections()) {
        std::unique_ptr<QWebSocket> socket = http_->nextPendingWebSocketConnection();
        const QString device = socket->peerAddress().toString();
        // Counted per device, so one device's idle connections do not use up another's allowance.
        const auto unproven = std::count_if(links_.begin(), links_.end(), [&device](auto& link) {
            return !link->proven && link->device == device;
        });
        // The origin test turns away pages that were not served from here, as well as clients that
        // name no origin.
        if (!origins_.contains(socket->origin()) || unproven >= kMostUnproven ||
            int(links_.size()) >= kMostLinks) {
            socket->close(QWebSocketProtocol::CloseCodePolicyViolated);
            socket.release()->deleteLater();
            continue;
        }
        // Both limits are needed: a message may be split into several frames, each small enough by
        // itself.
        socket->setMaxAllowedIncomingFrameSize(phone_message::kMostBytes);
        socket->setMaxAllowedIncomingMessageSize(phone_message::kMostBytes);
        auto link = std::make_unique<Link>();
        link->device = device;
        // Drawn for this connection, so a proof recorded on another one does not fit.
        link->challenge = phone_keys::randomBytes(phone_keys::kNonceBytes);
        // The link lives on the heap, so this pointer stays good when the vector grows and moves
        // its elements.
        Link* kept = link.get();
        connect(socket.get(), &QWebSocket::textMessageReceived, this,
                [this, kept](const QString& frame) { received(*kept, frame); });
        // The protocol is text alone, so a binary message ends the connection.
        connect(socket.get(), &QWebSocket::binaryMessageReceived, this,
                [this, kept] { closeLink(*kept); });
        // Covers the phone leaving by itself. The link is freed from the event loop and not here,
        // inside its own socket's signal.
        connect(socket.get(), &QWebSocket::disconnected, this, [this, kept] {
            kept->closed = true;
            QTimer::singleShot(0, this, &PhoneServer::dropClosed);
        });
        link->socket = std::move(socket);
        links_.push_back(std::move(link));
        // Sent last, when the link is stored and its handlers are connected, so the answer finds
        // both in place.
        kept->socket->sendTextMessage(QStringLiteral("{\"t\":\"challenge\",\"nonce\":\"%1\"}")
                                          .arg(QString::fromLatin1(kept->challenge.toHex())));
    }
}

void PhoneServer::closeLink(Link& link)
{
    if (link.closed)
        return;
    // Set before close(), so a second call returns early and the link no longer counts as
    // connected.
    link.closed = true;
    link.socket->close();
    QTimer::singleShot(0, this, &PhoneServer::dropClosed);
}

// A team's phone that leaves before the host admits it is forgotten: it never got its secret.
void PhoneServer::dropClosed()
{
    bool forgot = false;
    for (auto& link : links_) {
        if (!link->closed)
            continue;
        // A link that never paired has an empty id, which finds nothing.
        const Phone* phone = roster_.find(link->phone);
        if (phone && !phone->admitted) {
            roster_.remove(phone->id);
            forgot = true;
        }
        // The handlers hold a raw pointer to the link, so they are cut off before the link is
        // erased. The socket itself outlives it until the event loop deletes it.
        link->socket->disconnect(this);
        link->socket.release()->deleteLater();
    }
    const auto before = links_.size();
    links_.erase(
        std::remove_if(links_.begin(), links_.end(), [](const auto& link) { return link->closed; }),
        links_.end());
    // Silent when nothing went, as when stop() has already done the work of a pending timer.
    if (forgot || before != links_.size())
        emit phonesChanged();
}

PhoneServer::Link* PhoneServer::linkOf(const QByteArray& id)
{
    // Proof is not asked for, so this also finds the link of a phone still waiting; connected() is
    // the stricter test.
    for (auto& link : links_)
        if (!link->closed && link->phone == id)
            return link.get();
    return nullptr;
}

bool PhoneServer::connected(const QByteArray& id) const
{
    return std::any_of(links_.begin(), links_.end(), [&id](const auto& link) {
        return !link->closed && link->proven && link->phone == id;
    });
}

// The gate for states and pictures: null for a link that is unproven or closed, or whose phone has
// left the roster.
const Phone* PhoneServer::provenPhone(const Link& link) const
{
    return link.proven && !link.closed ? roster_.find(link.phone) : nullptr;
}

void PhoneServer::sendState(Link& link)
{
    const Phone* phone = provenPhone(link);
    if (!phone)
        return;
    // The role comes from the roster and not from anything the phone says. teamState() needs a
    // team of 1 or 2.
    sendMessage(link, phone->role == Phone::Role::Host ? room_.hostState()
                                                       : room_.teamState(phone->team));
}

// The pictures go to the host's phone alone: a team's never sees the question's nor the
// answer's.
void PhoneServer::sendPicture(Link& link, PictureSide side)
{
    const Phone* phone = provenPhone(link);
    if (phone && phone->role == Phone::Role::Host)
        sendMessage(link, room_.pictures().message(side));
}

void PhoneServer::sendPictures(Link& link)
{
    // Both sides are sent even when empty, so the phone also learns that there is no picture to
    // show.
    sendPicture(link, PictureSide::Question);
    sendPicture(link, PictureSide::Answer);
}

void PhoneServer::sendMessage(Link& link, const QJsonObject& message)
{
    link.socket->sendTextMessage(
        QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact)));
}

void PhoneServer::broadcast()
{
    // sendState() passes over unproven and closed links. Closed ones are erased later from the
    // event loop, so links_ does not change under this loop.
    for (auto& link : links_)
        sendState(*link);
}

void PhoneServer::broadcastPicture(PictureSide side)
{
    // One side at a time, so a change of the answer's picture does not send the question's again.
    for (auto& link : links_)
        sendPicture(*link, side);
}
