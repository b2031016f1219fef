/*
 * Gives the help card its title and picks its rows from the host key table.
 */
#include "keys/key_help.h"

#include "hostkeys/host_keys.h"

namespace keys {

QString helpTitle() { return QStringLiteral("Клавиши ведущего"); }

// KeyRouter calls this again when the undo handler is set, because rows once built do not change.
std::vector<HelpCard::Row> helpRows(bool withUndo)
{
    std::vector<HelpCard::Row> rows;
    for (const hostkeys::HostKey* key = hostkeys::hostKeysBegin(); key != hostkeys::hostKeysEnd();
         ++key)
        if (key->cardKeys && (withUndo || !key->undo))
            rows.push_back({QString::fromUtf8(key->cardKeys), QString::fromUtf8(key->cardDoes)});
    return rows;
}

} // namespace keys
