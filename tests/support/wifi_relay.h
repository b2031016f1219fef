#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTcpServer>

#include <memory>
#include <vector>

class QTcpSocket;

// The room's Wi-Fi between phones and the laptop, on the loopback: it listens on a port of
// its own and carries each connection's bytes to the laptop's port and back. The page a phone
// loads through it names its own address as its origin; the relay writes the laptop's in the
// requests, as a phone reaching the laptop directly would send it.
//
// fade() is a phone's Wi-Fi gone without a word, as when it sleeps: the connections open now
// carry nothing more either way and are never closed, so neither end hears of it. New ones
// are carried again.
class WifiRelay : public QObject {
    Q_OBJECT
  public:
    ~WifiRelay() override;
    // Listens on 127.0.0.1 for the laptop's port `to`; false when it cannot.
    bool start(quint16 to);
    quint16 port() const { return server_.serverPort(); }
    void fade();

  private:
    struct Pair {
        QTcpSocket* phone = nullptr;
        QTcpSocket* laptop = nullptr;
        bool faded = false;
    };
    void accept();
    QByteArray toLaptop(const QByteArray& bytes) const;

    QTcpServer server_;
    quint16 to_ = 0;
    std::vector<std::unique_ptr<Pair>> pairs_;
};
