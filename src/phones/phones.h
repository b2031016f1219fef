#pragma once

#include "console/host_actions.h"
#include "phones/phone_room.h"
#include "phones/phone_server.h"

#include <QHostAddress>
#include <QObject>

class Form1;
class GameSession;
class QWidget;

// Phones in the room: the host's phone as a second console, and a buzzer for each team.
// Off until the host turns it on: until then no port is open and the board is as it always
// was.
// Where the laptop waits for the phones.
struct PhonePlace {
    QHostAddress address = QHostAddress(QHostAddress::Any);
    quint16 port = PhoneServer::kDefaultPort;
};

class Phones : public QObject {
    Q_OBJECT
  public:
    using Place = PhonePlace;

    // The game of `session` on `board`: the host's phone undoes and redoes as the console
    // does, and the buzzes go to the session's journal.
    Phones(Form1& board, GameSession& session, Place place = {}, QObject* parent = nullptr);

    // The empty text, or why the phones could not be turned on.
    QString start();
    void stop();
    // Reads the board again after a change it did not make through its handlers.
    void refresh() { room_.refresh(); }

    PhoneRoom& room() { return room_; }
    PhoneServer& server() { return server_; }
    const PhoneServer& server() const { return server_; }

  private:
    PhoneRoom room_;
    PhoneServer server_;
    Place place_;
};
