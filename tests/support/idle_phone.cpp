#include "idle_phone.h"

#include "event_wait.h"

#include <QCoreApplication>

bool IdlePhone::open(const QHostAddress& from, quint16 port, const QString& origin)
{
    if (!socket_.bind(from))
        return false;
    socket_.connectToHost(QHostAddress(QHostAddress::LocalHost), port);
    if (!waitWithEvents([this] { return socket_.state() == QAbstractSocket::ConnectedState; }))
        return false;
    // The key is the protocol's sample one: this phone never checks the laptop's answer to it.
    socket_.write(QStringLiteral("GET /socket HTTP/1.1\r\nHost: 127.0.0.1:%1\r\n"
                                 "Upgrade: websocket\r\nConnection: Upgrade\r\n"
                                 "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n"
                                 "Sec-WebSocket-Version: 13\r\nOrigin: %2\r\n\r\n")
                      .arg(port)
                      .arg(origin)
                      .toLatin1());
    waitWithEvents([this] { return read() || socket_.state() != QAbstractSocket::ConnectedState; });
    return heard_.startsWith("HTTP/1.1 101") && heard_.contains("\"challenge\"");
}

bool IdlePhone::connected()
{
    QCoreApplication::processEvents();
    read();
    return socket_.state() == QAbstractSocket::ConnectedState;
}

bool IdlePhone::read()
{
    if (socket_.isOpen())
        heard_ += socket_.readAll();
    return heard_.contains("\"challenge\"");
}
