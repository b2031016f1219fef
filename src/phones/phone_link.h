#pragma once

#include <QByteArray>
#include <QString>
#include <QWebSocket>

#include <memory>

// One phone's connection, as the server keeps it.
struct PhoneLink {
    std::unique_ptr<QWebSocket> socket;
    QByteArray challenge; // made by the laptop for this connection alone
    QString device;       // the peer's network address, for counting its tries
    QByteArray phone;     // the roster's id once paired or back, or while waiting
    bool proven = false;  // its taps are heard
    qint64 seq = 0;       // the number of its last tap
    bool closed = false;
};
