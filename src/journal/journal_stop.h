#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// A journal that stopped early: its writer failed (a full disk, a failing one) while the game
// went on, so the file holds the game only up to its last saved action. The writer says so
// with an empty file beside the journal, "<journal>.stopped", which needs no room on the disk
// for data and so can be made where the journal's own lines no longer fit.
namespace journal {

QString stopMarkOf(const QString& journalPath);
// Best effort: a disk that fails outright may not take even the mark.
void markStopped(const QString& journalPath);
void clearStopped(const QString& journalPath);
// When the journal at `journalPath` stopped early, the time of its last saved action (the
// file's last change); otherwise nothing.
std::optional<QDateTime> stoppedEarly(const QString& journalPath);
// "19.12.2026 в 13:45:07", local time, as messages name the last saved action.
QString savedAtText(const QDateTime& time);

} // namespace journal
