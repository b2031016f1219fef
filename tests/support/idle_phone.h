#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QString>
#include <QTcpSocket>

// A phone on the page's join screen: its page has connected and heard the laptop's challenge,
// and it says nothing yet. It comes from a loopback address of its own (127.0.0.2, ...), as
// each phone on a Wi-Fi has one, so that a room of phones is not one device to the laptop.
// A bare WebSocket client, since Qt's cannot pick the address it connects from.
class IdlePhone {
  public:
    // Connects from `from` to the page's socket at `port` on 127.0.0.1 with the page's
    // `origin`; true once the laptop's challenge is there.
    bool open(const QHostAddress& from, quint16 port, const QString& origin);
    // Whether the laptop still holds the connection, once what it sent has been read.
    bool connected();

  private:
    // Takes in what came; whether the challenge is there.
    bool read();

    QTcpSocket socket_;
    QByteArray heard_;
};
