#include "keys/key_help.h"

#include "keys/host_keys.h"

namespace keys {

QString helpTitle() { return QStringLiteral("Клавиши ведущего"); }

std::vector<HelpCard::Row> helpRows(bool withUndo)
{
    std::vector<HelpCard::Row> rows;
    for (const HostKey* key = hostKeysBegin(); key != hostKeysEnd(); ++key)
        if (key->cardKeys && (withUndo || !key->undo))
            rows.push_back({QString::fromUtf8(key->cardKeys), QString::fromUtf8(key->cardDoes)});
    return rows;
}

} // namespace keys
