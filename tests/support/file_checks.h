#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// What a test reads of the files it made: their bytes, a folder's names, a file's mode.

// The file's bytes; "(none)" when it cannot be read.
QByteArray fileBytes(const QString& path);
// Every file in the folder, hidden ones included, by name.
QStringList filesIn(const QString& folder);
// The file's permission bits (set-user, set-group and sticky included); -1 when it is not there.
int modeOf(const QString& path);
