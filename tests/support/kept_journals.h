#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// Journals as the program of today writes them, kept as fixed bytes in tests/journals: a file
// for each kind of record, a game cut off in its middle and a game played to its results. A
// change of the format or of its checksum shows against them at once, and a journal written
// before it still has to read and carry on.
inline QString keptJournalPath(const char* name)
{
    return QStringLiteral(TRIVIADA_KEPT_JOURNALS "/") + QString::fromLatin1(name);
}

// The bytes of a kept journal; empty when it cannot be read.
inline QByteArray keptJournal(const char* name)
{
    QFile file(keptJournalPath(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
