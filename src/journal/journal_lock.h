#pragma once

#include "files/held_file.h"

#include <QString>

#include <variant>

// One board writes a game's journal: the board that writes it holds the file
// (files/held_file.h) for as long as it runs. A journal that is held is a game on another
// board: it is neither carried on nor pruned.
namespace journal {

// An open journal with its lock held, to be written on.
using HeldJournal = files::HeldFile;
using files::holderOf;
using files::isHeld;
using files::lockNow;

// Opens the journal at `path` for appending and locks it. When another board holds it, or
// it cannot be opened, the reason in Russian, naming the journal and the other board's
// process where the system tells it.
std::variant<HeldJournal, QString> holdJournal(const QString& path);

} // namespace journal
