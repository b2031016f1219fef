#pragma once

#include "board/help_card.h"

#include <QString>

#include <vector>

// What the help card says: the host's keys, in Russian, as the key map reads them.
namespace keys {

QString helpTitle();
// The rows of the card; the undo keys are listed only when undo is on offer.
std::vector<HelpCard::Row> helpRows(bool withUndo);

} // namespace keys
