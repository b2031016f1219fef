#pragma once

#include <QString>

#include <cstddef>

// Every key of the host's, once: what the help card and --help say of it. A row names its
// keys and what they do twice, short for the card over the board and long for --help; a row
// with no card text is only in --help, one with no --help text only on the card.
namespace keys {

struct HostKey {
    const char* cardKeys;
    const char* cardDoes;
    const char* helpKeys;
    const char* helpDoes;
    bool undo = false; // on the card only while undo is on offer
};

// The rows in the order both show them.
const HostKey* hostKeysBegin();
const HostKey* hostKeysEnd();

// The block of --help that lists the keys, each line "  KEYS  WHAT", the keys in a column.
QString helpKeysText();

} // namespace keys
