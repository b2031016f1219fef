#pragma once

#include "game_driver.h"

#include "phones/phones.h"

#include <QTemporaryDir>

// A board and its session with the phones on, waiting on the loopback at a port the system
// picks: what a test's phones connect to.
struct PhonesAtTable {
    explicit PhonesAtTable(int questions = 14);

    // ws://127.0.0.1:PORT/socket and the page's origin, http://127.0.0.1:PORT
    QString socketAddress() const;
    QString origin() const;

    QTemporaryDir journals;
    GameDriver game;
    Phones phones;
    QString fault; // why the phones did not start; empty when they did
};
