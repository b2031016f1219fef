#include "wifi_relay.h"

#include <QTcpSocket>

bool WifiRelay::start(quint16 to)
{
    to_ = to;
    connect(&server_, &QTcpServer::newConnection, this, &WifiRelay::accept);
    return server_.listen(QHostAddress(QHostAddress::LocalHost));
}

// The sockets go before the pairs their handlers read: a socket's last word on closing would
// otherwise reach a pair already freed.
WifiRelay::~WifiRelay()
{
    for (auto& pair : pairs_) {
        pair->phone->disconnect(this);
        pair->laptop->disconnect(this);
        delete pair->phone;
    }
}

void WifiRelay::fade()
{
    for (auto& pair : pairs_)
        pair->faded = true;
}

QByteArray WifiRelay::toLaptop(const QByteArray& bytes) const
{
    QByteArray carried = bytes;
    carried.replace(QStringLiteral("127.0.0.1:%1").arg(port()).toLatin1(),
                    QStringLiteral("127.0.0.1:%1").arg(to_).toLatin1());
    return carried;
}

void WifiRelay::accept()
{
    while (QTcpSocket* phone = server_.nextPendingConnection()) {
        auto pair = std::make_unique<Pair>();
        Pair* kept = pair.get();
        kept->phone = phone;
        kept->laptop = new QTcpSocket(phone);
        connect(phone, &QTcpSocket::readyRead, this, [this, kept] {
            const QByteArray bytes = kept->phone->readAll();
            if (!kept->faded)
                kept->laptop->write(toLaptop(bytes));
        });
        connect(kept->laptop, &QTcpSocket::readyRead, this, [kept] {
            const QByteArray bytes = kept->laptop->readAll();
            if (!kept->faded)
                kept->phone->write(bytes);
        });
        connect(phone, &QTcpSocket::disconnected, this, [kept] {
            if (!kept->faded)
                kept->laptop->disconnectFromHost();
        });
        connect(kept->laptop, &QTcpSocket::disconnected, this, [kept] {
            if (!kept->faded)
                kept->phone->disconnectFromHost();
        });
        kept->laptop->connectToHost(QHostAddress(QHostAddress::LocalHost), to_);
        pairs_.push_back(std::move(pair));
    }
}
