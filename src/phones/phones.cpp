/*
 * Ties one game session to the phones' room and server, and passes starting and stopping on to the
 * server with the place given at construction.
 */
#include "phones/phones.h"

#include "phones/session_actions.h"
#include "session/game_session.h"

// The session is captured by reference and must outlive this object. room_ is declared before
// server_, which is built from it.
Phones::Phones(Form1& board, GameSession& session, Place place, QObject* parent)
    : QObject(parent), room_(board, sessionActions(session),
                             [&session](int team, int rank) { session.noteBuzz(team, rank); }),
      server_(room_), place_(place)
{
}

QString Phones::start() { return server_.start(place_.address, place_.port); }

void Phones::stop() { server_.stop(); }
